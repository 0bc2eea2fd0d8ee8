#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Moves its object back and forth along an axis at a steady speed, in every fixed physics step,
// for test levels: from where it starts toward +axis, out to `amplitude` on either side.
// The pose depends only on the fixed steps run, so runs repeat exactly.
class PlatformMover : public shadeon::Behaviour {
public:
    // Farthest distance from the start on either side. [Unit: m] [Limit: > 0; otherwise it stays]
    float amplitude = 5;
    // [Unit: m/s] [Limit: > 0; otherwise it stays]
    float speed = 2;
    // Direction of travel in the parent's space; normalised here. [Limit: not zero; otherwise it stays]
    shadeon::Vec3 axis{1, 0, 0};

    void onCreate() override;
    void onFixedStep() override;

    static void describe(shadeon::ClassBuilder<PlatformMover>& c) {
        c.name("PlatformMover").base<shadeon::Behaviour>();
        c.field("amplitude", &PlatformMover::amplitude).field("speed", &PlatformMover::speed);
        c.field("axis", &PlatformMover::axis);
    }

private:
    shadeon::Vec3 origin_;
    double travelled_ = 0;  // distance covered since the start [Unit: m]
};

}  // namespace shadeon::game
