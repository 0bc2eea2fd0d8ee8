#pragma once
#include "core/Transform.h"
#include "render/Light.h"

namespace shadeon::game {

// The hand light's per-frame step, shared by Flashlight and the battery light flash2: the
// intensity flickers around the design value by a sum of three sines (suppressed while the
// battery is strong, dimmed as it weakens), and the light's object sways in a small figure of two
// sine pairs while tilting downwards by an amount that settles over the first second.
struct FlickerState {
    float index1 = 0, index2 = 0, index3 = 0;  // flicker phases, wrapped at 360
    float xindex1 = 0, xindex2 = 0;            // horizontal sway phases
    float yindex1 = 0, yindex2 = 0;            // vertical sway phases
    // Sway amplitude and tilt factor: 0.1 at start-up, climbing to 0.6.
    float motionFactor = 0.1f;
    // 1 full; lower values dim and flicker more; above 1 switches flicker and dimming off.
    float batteryPower = 1;
};

// The intensity the flicker gives this frame, from the phases as they are.
float flickerIntensity(const FlickerState& s, float baseIntensity);

// One frame of `dt` seconds: sets the light's intensity (when there is a light), advances the
// phases, places and tilts `body` (the light's own object), updates the motion factor.
void flickerStep(FlickerState& s, shadeon::Light* light, float baseIntensity, shadeon::Transform& body, float dt);

}  // namespace shadeon::game
