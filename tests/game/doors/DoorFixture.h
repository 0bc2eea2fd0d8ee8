#pragma once
// Small worlds for the door tests: doors built in code the way scene data builds them, and a
// behaviour that starts their move routines as a trigger zone does.
#include "StandardWorld.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "doors/DoorRotation.h"
#include "doors/RotationTools.h"
#include "WorldContext.h"

using namespace shadeon::game;

namespace doortest {

using shadeon::Quat;
using shadeon::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// Starts door routines on its own runner, like a zone.
class MoveStarter : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<MoveStarter>& c) { c.name("DoorTestStarter").base<shadeon::Behaviour>(); }
};

inline RotationTimelineData singleBlock(float initial = 0, float final = 90, float speed = 1) {
    RotationTimelineData b;
    b.InitialAngle = initial;
    b.FinalAngle = final;
    b.Speed = speed;
    b.RotationCurve = RotationTimelineData::RotationCurvePreset::Linear;
    return b;
}

inline RotationTimelineData loopedBlock(int timesMoveable, float speed = 1) {
    RotationTimelineData b = singleBlock(0, 90, speed);
    b.RotationType = RotationTimelineData::TypeOfRotation::LoopedRotation;
    b.TimesMoveable = timesMoveable;
    return b;
}

inline RotationTimelineData swingBlock(RotationTimelineData::InitialSwingState start, float front = -90, float middle = 0,
                                       float back = 90) {
    RotationTimelineData b = singleBlock();
    b.RotationType = RotationTimelineData::TypeOfRotation::SwingRotation;
    b.InitialState = start;
    b.FrontAngle = front;
    b.MiddleAngle = middle;
    b.BackAngle = back;
    return b;
}

// The world yaw of a transform in (-180, 180]. [Unit: degrees]
inline float yawOf(const shadeon::Transform& t) {
    float y = t.euler().y;
    return y > 180 ? y - 360 : y;
}

class DoorWorldTest : public ::testing::Test {
protected:
    explicit DoorWorldTest(shadeon::app::StandardWorldSettings settings = {}) : standard(std::move(settings)) {}
    void SetUp() override { shadeon::resetStaticState(); }
    void TearDown() override { shadeon::resetStaticState(); }

    // A door object; `setup` fills the component before it starts, as scene data do.
    DoorRotation& door(const std::function<void(DoorRotation&)>& setup, Vec3 position = {}, float yaw = 0,
                       Vec3 scale = {1, 2, 0.1f}, shadeon::Transform* parent = nullptr) {
        shadeon::SceneObject& o = world.createObject("Door", parent);
        o.setActive(false);
        o.transform().setLocalPosition(position);
        o.transform().setLocalEuler({0, yaw, 0});
        o.transform().setLocalScale(scale);
        DoorRotation& d = o.addComponent<DoorRotation>();
        setup(d);
        o.setActive(true);
        world.step(0);
        return d;
    }
    MoveStarter& starter() {
        if (!starter_) starter_ = &world.createObject("Starter").addComponent<MoveStarter>();
        return *starter_;
    }
    void rotate(DoorRotation& d) { starter().startRoutine(d.Rotate()); }
    void swing(DoorRotation& d, bool front) { starter().startRoutine(d.Swing(front)); }
    void frames(int n) {
        context.frames(n, kFrame);
    }
    // Runs frames until the door's move has ended; returns how many ran (at most `limit`).
    int untilSettled(DoorRotation& d, int limit = 600) {
        int n = 0;
        while (d.RotationPending && n < limit) {
            world.step(kFrame);
            ++n;
        }
        return n;
    }
    // The transform the door's moves turn.
    static shadeon::Transform& turned(DoorRotation& d) { return d.hinge ? d.hinge->transform() : d.transform(); }

    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::test::WorldContext context{world, kFrame};
    MoveStarter* starter_ = nullptr;
};

}  // namespace doortest
