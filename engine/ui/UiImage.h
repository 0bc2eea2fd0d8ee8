#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"
#include "ui/Picture.h"

namespace shadeon {

// A picture on the UI, tinted by a colour and partly shown by a fill amount (progress bars,
// radial timers).
class UiImage : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // The shown part. [Limit: 0..1]; values from data are clamped when read.
    float fillAmount() const;
    void setFillAmount(float amount);
    const PicturePtr& picture() const { return picture_; }
    void setPicture(PicturePtr picture) { picture_ = std::move(picture); }

    static void describe(ClassBuilder<UiImage>& c) {
        c.name("UiImage");
        c.field("color", &UiImage::color_).field("fillAmount", &UiImage::fillAmount_).field("picture", &UiImage::picture_);
        c.handler("SetFillAmount", &UiImage::setFillAmount);
    }

private:
    Color color_ = Color::white();
    float fillAmount_ = 1;
    PicturePtr picture_;
};

}  // namespace shadeon
