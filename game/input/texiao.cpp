/*
 * Assigns up to two fingers to a left and a right slot and moves a marker under each.
 * onFixedStep() picks the slot from the touch count, the tap count and the stored finger ids, and
 * CreatTouch() does the copying and placing. The slots persist between steps, which is how a
 * finger is recognised again once the other has lifted.
 */
#include "input/texiao.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "render/Camera.h"

namespace shadeon::game {

using namespace shadeon;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

}  // namespace

// Canceled is what makes isFree() accept the slot; the id of 0 alone does not mark it free.
Touch texiao::freeTouch() {
    Touch t;
    t.fingerId = 0;
    t.tapCount = 0;
    t.phase = TouchPhase::Canceled;
    return t;
}

bool texiao::isFree(const Touch& t) { return t.phase == TouchPhase::Canceled || t.phase == TouchPhase::Ended; }

void texiao::onStart() {
    touch_L = freeTouch();
    touch_R = freeTouch();
}

void texiao::CreatTouch(int i, std::string LorR) {
    const Input& input = world().service<Input>();
    // Protects the list access below, since callers pass stored finger ids as indices.
    if (i < 0 || i >= input.touchCount()) return;
    Touch* slot = LorR == "L" ? &touch_L : (LorR == "R" ? &touch_R : nullptr);
    SceneObject* marker = LorR == "L" ? mouse_L.get() : (LorR == "R" ? mouse_R.get() : nullptr);
    if (!slot) return;
    *slot = input.touches()[static_cast<std::size_t>(i)];
    Camera* cam = mainCamera(world());
    // The slot is already updated by now, so tracking works without a marker or camera.
    if (marker && cam)
        marker->transform().setPosition(cam->screenToWorldPoint({slot->position.x, slot->position.y, static_cast<float>(z)}));
}

void texiao::onFixedStep() {
    const Input& input = world().service<Input>();
    const int n = input.touchCount();
    if (n == 0) {
        // With no touches both slots are freed, so the next single finger goes through the
        // tap-count choice again.
        touch_L.phase = touch_R.phase = TouchPhase::Canceled;
        touch_L.fingerId = touch_R.fingerId = 0;
        return;
    }
    if (n == 2) {
        // The stored finger ids index the touch list here; an id past its end is skipped.
        CreatTouch(touch_L.fingerId, "L");
        CreatTouch(touch_R.fingerId, "R");
        return;
    }
    // With three or more touches the slots and markers stay as they were.
    if (n != 1) return;
    const Touch t = input.touches()[0];
    if (isFree(touch_L) && isFree(touch_R)) {
        log().info("ceshi:" + std::to_string(t.tapCount));
        // A first tap takes the left slot, a double tap the right one.
        if (t.tapCount < 2) {
            CreatTouch(0, "L");
            // Reserves index 1 for a second finger: when it lands, the two-touch branch reads
            // touch 0 into L and touch 1 into R. The slot still counts as free until then.
            touch_R.fingerId = 1;
        } else {
            CreatTouch(0, "R");
            touch_L.fingerId = 1;
        }
        return;
    }
    // The remaining finger is matched by id, not position. If finger 0 lifts, finger 1 moves to
    // index 0 of the list but still updates R.
    if (t.fingerId == touch_L.fingerId) {
        CreatTouch(0, "L");
    } else if (t.fingerId == touch_R.fingerId) {
        CreatTouch(0, "R");
    } else {
        // A finger matching neither slot is only logged; slots and markers do not change.
        log().info("ceshi4:0 ID:" + std::to_string(t.fingerId) + ",phase:" + phaseName(t.phase));
        log().info("ceshi4:L ID:" + std::to_string(touch_L.fingerId) + ",phase:" + phaseName(touch_L.phase) +
                   ",R ID:" + std::to_string(touch_R.fingerId) + ",phase:" + phaseName(touch_R.phase) +
                   " ,touchCount" + std::to_string(n));
    }
}

}  // namespace shadeon::game
