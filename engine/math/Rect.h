#pragma once
#include "math/Vec2.h"

namespace shadeon {

// Axis-aligned rectangle from its minimum corner (x, y) and its size; in screen space that corner
// is bottom-left (y up). A negative width or height extends the other way from (x, y).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect fromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open: the minimum edges are inside, the maximum edges are not, so rectangles that tile
    // an area never both claim a point.
    constexpr bool contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Exact comparison of the four fields.
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace shadeon
