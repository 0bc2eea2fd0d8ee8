#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"
#include "ui/Picture.h"

namespace shadeon {

// A picture shown as it is (no fill, no slicing): the screen of a video, a camera view.
class UiRawImage : public Component {
public:
    const PicturePtr& picture() const { return picture_; }
    void setPicture(PicturePtr picture) { picture_ = std::move(picture); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    static void describe(ClassBuilder<UiRawImage>& c) {
        c.name("UiRawImage").field("picture", &UiRawImage::picture_).field("color", &UiRawImage::color_);
    }

private:
    PicturePtr picture_;
    Color color_ = Color::white();
};

}  // namespace shadeon
