#pragma once
#include <vector>

#include "math/Rect.h"
#include "math/Vec2.h"

namespace shadeon {

class SceneObject;
class World;

// One laid-out UI element: its rectangle on the screen and the canvas scale it was measured with.
struct UiBox {
    SceneObject* object = nullptr;
    Rect rect;          // [Unit: px] screen pixels, origin bottom-left
    float scale = 1;    // [Unit: px per reference unit]
    int parent = -1;    // index of the parent's box; -1 for a canvas root
    int canvas = 0;     // index of the canvas root's box
};

// The layout pass: the screen rectangle of every active object of every UI tree, in drawing
// order (back to front).
//
// A UI tree is a root object carrying UiCanvas, or a root object on the "UI" layer without one
// (laid out as a default canvas: 1920 x 1080, match 0.5). A root covers the whole screen. Trees
// are drawn in ascending canvas order, equal orders in scene order; inside a tree a parent
// comes before its children and children in their order, so later boxes are on top.
//
// Objects without UiRect get a default rectangle, centred on the parent at the transform's local
// x and y (reference units): buttons 360 x 90, sliders 600 x 32, toggles 48 x 48, input fields
// 560 x 72, images 200 x 200, raw images 960 x 540, texts 1600 x 100 (a text on a button, toggle
// or input field fills it), and an object with none of these fills its parent.
class UiLayout {
public:
    void update(const World& world, Vec2 screen);
    // Forgets every box (their objects are about to end).
    void clear() { boxes_.clear(); }
    const std::vector<UiBox>& boxes() const { return boxes_; }
    Vec2 screen() const { return screen_; }
    // The box of an object, or null when it was not laid out (inactive, not under a canvas).
    const UiBox* find(const SceneObject& object) const;

    static constexpr int kUiLayer = 5;

private:
    void place(SceneObject& object, int parent, int canvas, float scale);

    std::vector<UiBox> boxes_;
    Vec2 screen_;
};

// The rectangle rule of UiRect: a child of `parent` with the given anchors, pivot, position and
// size (reference units) at `scale` pixels per unit.
Rect placeRect(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size, float scale);

}  // namespace shadeon
