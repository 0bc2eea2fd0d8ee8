/*
 * Folds a stream of input actions into the device state of one frame. Callers run beginFrame, then
 * apply for each action in order, then endFrame. Touches build up in touches_ and reach the state
 * only at endFrame, whereas the other device values are written to it directly.
 */
#include "input/RawInputBuilder.h"

#include <type_traits>
#include <utility>

#include "input/RawInput.h"

namespace shadeon {
namespace {

bool isOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void RawInputBuilder::beginFrame(double unscaledTime, RawInput& state) {
    // The first frame has no earlier time to measure from, so its delta is 0.
    const float dt = started_ ? static_cast<float>(unscaledTime - lastTime_) : 0.0f;
    lastTime_ = unscaledTime;
    started_ = true;

    state.mouseMotion = {};
    state.mouseWheel = 0;
    state.text.clear();
    uiActions_.clear();

    // A finished touch stays listed through the frame it ended in, so readers see its last phase
    // once; it is removed here, one frame later.
    std::erase_if(touches_, [](const Touch& t) { return isOver(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = dt;
    }
}

void RawInputBuilder::endFrame(RawInput& state) const { state.touches = touches_; }

// Leaves the list empty, so an action is handed out once. Actions nobody took are discarded by the
// next beginFrame.
std::vector<UiAction> RawInputBuilder::takeUiActions() { return std::exchange(uiActions_, {}); }

bool RawInputBuilder::fingerDown(int finger) const {
    for (const Touch& t : touches_)
        if (t.fingerId == finger && !isOver(t.phase)) return true;
    return false;
}

void RawInputBuilder::apply(const InputAction& action, RawInput& state) {
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, KeyEvent>) {
                state.setKey(a.key, a.down);
            } else if constexpr (std::is_same_v<A, MouseButtonEvent>) {
                state.mouseButtons[static_cast<size_t>(a.button)] = a.down;
            } else if constexpr (std::is_same_v<A, MouseMoveEvent>) {
                // Motion adds up within a frame: moves of 3 and 4 give 7. Position, by contrast,
                // keeps the last value.
                state.mouseMotion += a.motion;
            } else if constexpr (std::is_same_v<A, MousePositionEvent>) {
                state.mousePosition = a.position;
            } else if constexpr (std::is_same_v<A, MouseWheelEvent>) {
                state.mouseWheel += a.steps;
            } else if constexpr (std::is_same_v<A, AxisEvent>) {
                state.axisOverrides[a.name] = a.value;
            } else if constexpr (std::is_same_v<A, TouchEvent>) {
                applyTouch(a);
            } else if constexpr (std::is_same_v<A, TiltEvent>) {
                state.tilt = a.tilt;
            } else if constexpr (std::is_same_v<A, ScreenEvent>) {
                state.screenWidth = a.width;
                state.screenHeight = a.height;
            } else if constexpr (std::is_same_v<A, TextEvent>) {
                state.text += a.text;
            } else if constexpr (std::is_same_v<A, UiAction>) {
                uiActions_.push_back(a);
            } else {
                static_assert(!sizeof(A), "unhandled input action");
            }
        },
        action);
}

// Skips finished touches, so a finger that lifts and lands again in one frame gets a second entry
// with the same id.
Touch* RawInputBuilder::liveTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger && !isOver(t.phase)) return &t;
    return nullptr;
}

void RawInputBuilder::applyTouch(const TouchEvent& event) {
    Touch* t = liveTouch(event.finger);
    if (event.phase == TouchPhase::Began) {
        // A repeated began restarts the live touch in place rather than adding another.
        if (!t) t = &touches_.emplace_back();
        *t = Touch{event.finger, event.position, {}, 0.0f, TouchPhase::Began, 1};
        return;
    }
    if (!t) return;
    // A touch that began this frame reports no motion: it had no previous position.
    if (t->phase != TouchPhase::Began) t->deltaPosition += event.position - t->position;
    // Must follow the delta above, which needs the old position. Moving from x 10 to 14 and then
    // 20 in one frame gives 4 + 6 = 10.
    t->position = event.position;
    // A touch that began this frame and then moves stays Began, so its start is not hidden by the
    // move.
    if (event.phase != TouchPhase::Moved) t->phase = event.phase;
    else if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

}  // namespace shadeon
