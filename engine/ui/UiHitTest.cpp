/*
 * Finds the element under a pointer by walking the layout's boxes from last to first, because
 * later boxes are drawn on top. The first box under the point that catches or blocks the pointer
 * ends the search; others let it fall through to what lies below.
 */
#include "ui/UiHitTest.h"

#include "core/SceneObject.h"
#include "ui/UiLayout.h"
#include "ui/UiRect.h"
#include "ui/UiSelectable.h"

namespace shadeon {

SceneObject* hitTest(const UiLayout& layout, Vec2 point) {
    const auto& boxes = layout.boxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        if (it->parent < 0 || !it->rect.contains(point)) continue;  // canvas roots take nothing
        SceneObject& o = *it->object;
        bool stops = false;
        for (UiSelectable* s : o.getComponents<UiSelectable>()) {
            if (!s->enabled()) continue;
            if (s->isInteractable()) return &o;
            // Only noted, not returned at once: another selectable on the same object may still be
            // interactable and take the pointer.
            stops = true;
        }
        const UiRect* r = o.getComponent<UiRect>();
        if (stops || (r && r->blocksPointer)) return nullptr;
    }
    return nullptr;
}

}  // namespace shadeon
