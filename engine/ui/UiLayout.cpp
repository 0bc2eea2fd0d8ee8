/*
 * Computes the screen rectangle of each active UI object in one depth-first pass. update() gathers
 * the root objects, sorts them by canvas order and gives each a box the size of the screen;
 * place() then adds a box for each descendant, measured against its parent's box with the root's
 * scale. Boxes refer to each other by index into boxes_, and their position in that list is the
 * drawing order that painting and hit testing depend on.
 */
#include "ui/UiLayout.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiRawImage.h"
#include "ui/UiRect.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace shadeon {

// The size is added to the span between the anchors, so with equal anchors it is the whole size
// and with spread anchors a margin. Centre anchors and pivot in a 1920 x 1080 parent, position
// (100, 0), size 360 x 90 and scale 1 put the pivot at (1060, 540) and the corner at (880, 495).
// Anchors 0 to 1 with size (-40, -40) at scale 0.5 give 1900 x 1060 with the corner at (10, 10).
Rect placeRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size, float scale) {
    const Vec2 pmin{parent.xMin(), parent.yMin()};
    const Vec2 psize{parent.xMax() - parent.xMin(), parent.yMax() - parent.yMin()};
    const Vec2 amin = pmin + Vec2::scale(anchorMin, psize);
    const Vec2 amax = pmin + Vec2::scale(anchorMax, psize);
    const Vec2 span = amax - amin;
    const Vec2 own = span + size * scale;
    const Vec2 pivotAt = amin + Vec2::scale(span, pivot) + position * scale;
    const Vec2 corner = pivotAt - Vec2::scale(own, pivot);
    return {corner.x, corner.y, own.x, own.y};
}

namespace {

// Sliders are left out, so a text directly under a slider gets the fixed text size instead of
// filling it.
bool fillsControl(const SceneObject& o) {
    return o.getComponent<UiButton>() || o.getComponent<UiToggle>() || o.getComponent<UiInputField>();
}

// The rectangle of an element that has no UiRect.
Rect defaultRect(const SceneObject& o, const SceneObject* parent, const Rect& parentRect, float scale) {
    const Vec3 p = o.transform().localPosition();
    const Vec2 at{p.x, p.y};
    const Vec2 centre{0.5f, 0.5f};
    auto sized = [&](float w, float h) { return placeRect(parentRect, centre, centre, centre, at, {w, h}, scale); };
    // The first match decides, so controls come before images and texts: a button that also
    // carries an image is 360 x 90, not 200 x 200.
    if (o.getComponent<UiButton>()) return sized(360, 90);
    if (o.getComponent<UiSlider>()) return sized(600, 32);
    if (o.getComponent<UiToggle>()) return sized(48, 48);
    if (o.getComponent<UiInputField>()) return sized(560, 72);
    if (o.getComponent<UiImage>()) return sized(200, 200);
    if (o.getComponent<UiRawImage>()) return sized(960, 540);
    if (o.getComponent<UiText>()) {
        if (parent && fillsControl(*parent)) return placeRect(parentRect, {0, 0}, {1, 1}, centre, at, {}, scale);
        return sized(1600, 100);
    }
    return placeRect(parentRect, {0, 0}, {1, 1}, centre, at, {}, scale);
}

}  // namespace

void UiLayout::update(const World& world, Vec2 screen) {
    boxes_.clear();
    screen_ = screen;
    struct Root {
        SceneObject* object;
        int order;
        float scale;
    };
    std::vector<Root> roots;
    for (const auto* list : {&world.sceneRoots(), &world.persistentRoots()})
        for (SceneObject* o : *list) {
            if (!o || !o->activeInHierarchy()) continue;
            const UiCanvas* canvas = o->getComponent<UiCanvas>();
            // Tested before the layer, so a disabled canvas hides its whole tree even on the UI
            // layer.
            if (canvas && !canvas->enabled()) continue;
            if (!canvas && o->layer() != kUiLayer) continue;
            roots.push_back({o, canvas ? canvas->order() : 0,
                             canvas ? canvas->scaleFor(screen)
                                    : canvasScale(screen, UiCanvas::kDefaultReference, UiCanvas::kDefaultMatch)});
        }
    // The sort must be stable: equal orders keep the order of gathering, scene roots before
    // persistent ones.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
    for (const Root& r : roots) {
        const int index = static_cast<int>(boxes_.size());
        // A root has parent -1 and names itself as its canvas. Hit testing skips boxes by that -1.
        boxes_.push_back({r.object, Rect{0, 0, screen.x, screen.y}, r.scale, -1, index});
        for (Transform* child : r.object->transform().children()) place(child->object(), index, index, r.scale);
    }
}

void UiLayout::place(SceneObject& o, int parent, int canvas, float scale) {
    // Returning here leaves out the whole subtree as well.
    if (!o.activeInHierarchy()) return;
    // This reference is valid only until the push_back below, which may move the boxes. The
    // rectangle is therefore finished first, and children receive indices rather than references.
    const UiBox& up = boxes_[static_cast<std::size_t>(parent)];
    Rect rect;
    if (const UiRect* r = o.getComponent<UiRect>())
        rect = placeRect(up.rect, r->anchorMin, r->anchorMax, r->pivot, r->position, r->size, scale);
    else
        rect = defaultRect(o, up.object, up.rect, scale);
    const int index = static_cast<int>(boxes_.size());
    boxes_.push_back({&o, rect, scale, parent, canvas});
    for (Transform* child : o.transform().children()) place(child->object(), index, canvas, scale);
}

// A linear search. The pointer leads into boxes_, so it must not be kept past the next update() or
// clear().
const UiBox* UiLayout::find(const SceneObject& object) const {
    for (const UiBox& b : boxes_)
        if (b.object == &object) return &b;
    return nullptr;
}

}  // namespace shadeon
