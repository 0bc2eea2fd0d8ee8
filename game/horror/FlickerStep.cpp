/*
 * Computes the hand light's brightness from three sines and moves its object, keeping all state in
 * the caller's FlickerState. Brightness reads the phases before they advance, the sway reads them
 * after. The sway still uses the old motion factor, while the tilt uses the new one.
 */
#include "horror/FlickerStep.h"
#include "core/Transform.h"

#include <algorithm>
#include <cmath>

namespace shadeon::game {

float flickerIntensity(const FlickerState& s, float baseIntensity) {
    if (s.batteryPower > 1) return baseIntensity;
    // n stays within 0.4 either way, so a battery above about 0.89 hides every deviation. With
    // battery 0.5, base 2 and n 0.3, the deviation passes 0.225 and the result is 2.3 x 0.5 =
    // 1.15.
    const float n = (0.4f * std::sin(s.index2) + 0.4f * std::sin(s.index1) + 0.4f * std::sin(s.index3)) / 3;
    const float candidate = baseIntensity + n;
    // Small deviations are held back while the battery is strong.
    const float chosen = std::fabs(candidate - baseIntensity) < 0.45f * s.batteryPower ? baseIntensity : candidate;
    return chosen * std::clamp(s.batteryPower, 0.2f, 1.0f);
}

void flickerStep(FlickerState& s, shadeon::Light* light, float baseIntensity, shadeon::Transform& body, float dt) {
    if (light) light->intensity = flickerIntensity(s, baseIntensity);

    // The phases wrap at 360 (not at a full turn of the sine), keeping their sign.
    const auto advance = [dt](float& phase, float rate) { phase = std::fmod(phase + rate * dt, 360.0f); };
    advance(s.index1, 15);
    advance(s.index2, 27);
    advance(s.index3, -31.8f);
    advance(s.xindex1, 9);
    advance(s.xindex2, 7);
    advance(s.yindex1, 8);
    advance(s.yindex2, 6);

    const float m = s.motionFactor;
    const float x = (2.4f * std::sin(s.xindex2) + 2.4f * std::sin(s.xindex1)) * 0.5f * (0.05f * m);
    const float y = (0.05f * m) * ((1.8f * std::sin(s.yindex2) + 1.8f * std::sin(s.yindex1)) * 0.5f);
    body.setLocalPosition({x, y, 0});

    // Below 0.6 the factor gains a net 0.5 per second (2 - 1.5), so 0.1 reaches 0.6 in about one
    // second.
    float next = m - 1.5f * dt;
    if (next <= 0.1f)
        next = std::min(0.1f + 2 * dt, 0.6f);
    else if (next < 0.6f)
        next = std::min(next + 2 * dt, 0.6f);
    s.motionFactor = next;

    body.setLocalEuler({15 * s.motionFactor, 0, 0});
}

}  // namespace shadeon::game
