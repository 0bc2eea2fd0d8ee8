#pragma once
#include "math/Vec2.h"

namespace shadeon {

// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame.
struct Touch {
    // Stable for the life of the touch; ids of ended touches may be used again.
    int fingerId = 0;
    // [Unit: px] Origin bottom-left, y up.
    Vec2 position;
    // [Unit: px] Motion since the previous frame; zero when the touch began this frame.
    Vec2 deltaPosition;
    // [Unit: s] Unscaled time since the previous frame; zero when the touch began this frame.
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    // [Limit: >= 1]
    int tapCount = 1;
};

}  // namespace shadeon
