#pragma once
#include <string>

#include "anim/AnimationClip.h"

namespace shadeon {

// One clip as an animation plays it: its own time, speed, weight and layer. Scripts read and
// change these through Animation::state(name).
struct AnimationState {
    std::string name;
    AnimationClipPtr clip;
    // [Unit: s] Time within the clip, advanced by frame time × speed while enabled.
    float time = 0;
    // Playback rate; 1 is the clip's own pace, negative plays backwards.
    float speed = 1;
    // Share of the pose, 0..1, faded toward targetWeight.
    float weight = 0;
    // Higher layers take their weight first; lower layers get what is left.
    int layer = 0;
    // Default: the clip's own mode.
    ClipWrap wrap = ClipWrap::Default;
    // Playing: advances and counts for the pose.
    bool enabled = false;

    // [Unit: s]
    float length() const { return clip ? clip->length : 0; }
    ClipWrap effectiveWrap() const { return wrap != ClipWrap::Default ? wrap : (clip ? clip->wrap : ClipWrap::Once); }

    // Fading (engine side): the weight moves toward fadeTarget by fadeRate per second; when it
    // reaches 0 with stopWhenFaded the clip stops.
    float fadeTarget = 0;
    float fadeRate = 0;
    bool fading = false;
    bool stopWhenFaded = false;
};

}  // namespace shadeon
