#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Vec2.h"

namespace shadeon {

// Where a UI element sits inside its parent's rectangle.
//
// The anchors mark a region of the parent as fractions of its size (0,0 lower left, 1,1 upper
// right). The element is that region grown by `size`; its pivot (a fraction of the element's
// own size) lands on the same fraction of the region, moved by `position`. Sizes and offsets
// are reference units of the canvas. With both anchors equal the element has exactly `size`
// and `position` is its pivot's offset from the anchor point; with anchors (0,0) and (1,1) and
// size zero it fills its parent.
//
// An element without UiRect is centred on its parent at its transform's local x and y, with a
// default size for its kind (see UiLayout).
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;  // [Unit: reference units]
    Vec2 size;      // [Unit: reference units]
    // A pointer on this element stops here even when nothing on it reacts (a panel over
    // buttons behind it).
    bool blocksPointer = false;

    static void describe(ClassBuilder<UiRect>& c) {
        c.name("UiRect");
        c.field("anchorMin", &UiRect::anchorMin).field("anchorMax", &UiRect::anchorMax).field("pivot", &UiRect::pivot);
        c.field("position", &UiRect::position).field("size", &UiRect::size);
        c.field("blocksPointer", &UiRect::blocksPointer);
    }
};

}  // namespace shadeon
