#pragma once
#include <string>

#include "core/ClassBuilder.h"
#include "math/Vec2.h"

namespace shadeon::game {

// One named picture of an atlas: a rectangle of texture coordinates on one texture.
struct CardShape {
    std::string Id;
    // The atlas texture's name, as a material's main texture.
    std::string Image;
    shadeon::Vec2 Min{0, 0};  // lower-left texture coordinate
    shadeon::Vec2 Max{1, 1};  // upper-right texture coordinate

    shadeon::Vec2 UV0() const { return {Min.x, Max.y}; }  // top left
    shadeon::Vec2 UV1() const { return {Max.x, Max.y}; }  // top right
    shadeon::Vec2 UV2() const { return {Max.x, Min.y}; }  // bottom right
    shadeon::Vec2 UV3() const { return {Min.x, Min.y}; }  // bottom left

    static void describe(shadeon::RecordBuilder<CardShape>& r) {
        r.field("Id", &CardShape::Id).field("Image", &CardShape::Image).field("Min", &CardShape::Min).field("Max", &CardShape::Max);
    }
};

}  // namespace shadeon::game
