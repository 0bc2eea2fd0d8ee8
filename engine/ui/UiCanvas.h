#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Vec2.h"

namespace shadeon {

// The root of a tree of UI elements drawn over the screen. Element sizes and offsets are given
// in reference units, laid out for a screen of `referenceSize`; on a real screen they are scaled
// by scaleFor(screen), a blend between fitting the width (match 0) and fitting the height
// (match 1), so a layout made for 1920 x 1080 reads the same on phones of every aspect.
// Canvases are drawn in ascending `order`, canvases of equal order in scene order.
class UiCanvas : public Component {
public:
    Vec2 referenceSize() const { return referenceSize_; }
    // [Limit: 0..1] 0 follows the width, 1 the height, between them a geometric blend.
    float match() const;
    int order() const { return order_; }

    // Screen pixels per reference unit on a screen of `screen` pixels; 1 for a degenerate
    // reference size.
    float scaleFor(Vec2 screen) const;

    static void describe(ClassBuilder<UiCanvas>& c) {
        c.name("UiCanvas");
        c.field("referenceSize", &UiCanvas::referenceSize_).field("match", &UiCanvas::match_);
        c.field("order", &UiCanvas::order_);
    }

    // What a UI tree without a canvas component is laid out with.
    static constexpr Vec2 kDefaultReference{1920, 1080};
    static constexpr float kDefaultMatch = 0.5f;

private:
    Vec2 referenceSize_ = kDefaultReference;
    float match_ = kDefaultMatch;
    int order_ = 0;
};

// The scale rule shared by UiCanvas and the canvas-less default.
float canvasScale(Vec2 screen, Vec2 reference, float match);

}  // namespace shadeon
