// Door rotation: timeline blocks, moves and their timing, swing poses, the generated hinge, the
// interpolation and the easing table.
#include <cmath>
#include <tuple>
#include <vector>

#include "DoorFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "math/Scalar.h"

using namespace shadeon::game;

namespace doortest {
namespace {

using Curve = RotationTimelineData::RotationCurvePreset;
using Swing = RotationTimelineData::InitialSwingState;
using OrrinDoorSystem::RotationTools;

// Drives door moves one 60 Hz frame at a time and compares yaw, pose and counters with hand-worked
// values. A door gets its fields while inactive, starts on activation, and has its moves run as
// routines on a separate starter object. Starting a routine runs its first step at once; later
// steps need world frames. RotationPending marks a move under way, TimesRotated counts moves
// within the current block and CurrentRotationBlockIndex picks the block. Easing and the rotation
// helpers are called directly at the end.
class DoorRotationTest : public DoorWorldTest {};


// AngleConvention sets the sign of the turn: 1 adds the angle to the start-up yaw and 0 subtracts
// it, so from 30 the door ends at 120 or -60.
TEST_F(DoorRotationTest, SingleMoveTurnsNinetyDegreesFromTheStartUpYawInAboutASecondAndAdvances) {
    struct Case {
        int convention;
        float expected;  // relative to the start-up yaw [Unit: degrees]
    } cases[] = {{1, 90}, {0, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.convention);
        DoorRotation& d = door([&](DoorRotation& r) {
            r.RotationTimeline = {singleBlock()};
            r.DoorScale = DoorRotation::ScaleOfDoor::Other;
            r.AngleConvention = c.convention;
        }, {}, 30);
        EXPECT_NEAR(yawOf(d.transform()), 30, 1e-3);
        rotate(d);
        EXPECT_TRUE(d.RotationPending);
        frames(29);
        EXPECT_NEAR(yawOf(d.transform()), 30 + c.expected / 2, 2.5f);  // linear: half way at half time
        const int settled = 29 + untilSettled(d);
        EXPECT_NEAR(settled, 60, 2);
        EXPECT_NEAR(yawOf(d.transform()), 30 + c.expected, 1e-3);
        EXPECT_EQ(d.CurrentRotationBlockIndex, 1);
        EXPECT_EQ(d.TimesRotated, 0);
        EXPECT_EQ(d.RotationTimeline[0].TimesMoveable, 1);  // written into the single block
        world.destroyNow(d.object());
    }
}

// Speed 4 makes a move last about 15 frames. The first block's count goes to 1, then reaches its
// TimesMoveable of 2, so the index steps to 1 and the count restarts at 0. The second block
// carries on from the yaw of 0 left by the first.
TEST_F(DoorRotationTest, LoopedBlockAlternatesAndAdvancesAfterTimesMoveable) {
    DoorRotation& d = door([](DoorRotation& r) {
        r.RotationTimeline = {loopedBlock(2, 4), loopedBlock(0, 4)};
        r.DoorScale = DoorRotation::ScaleOfDoor::Other;
    });
    const float expectedYaw[] = {90, 0, 90, 0, 90};
    const int expectedBlock[] = {0, 1, 1, 1, 1};
    const int expectedTimes[] = {1, 0, 1, 2, 3};
    EXPECT_TRUE(d.DoorIsOpening());
    for (int move = 0; move < 5; ++move) {
        SCOPED_TRACE(move);
        rotate(d);
        untilSettled(d);
        EXPECT_NEAR(yawOf(d.transform()), expectedYaw[move], 1e-3);
        EXPECT_EQ(d.CurrentRotationBlockIndex, expectedBlock[move]);
        EXPECT_EQ(d.TimesRotated, expectedTimes[move]);  // 0 never advances the second block
        // An odd count means the door stands open and its next move closes it; the count reset to
        // 0 on a block change reads as closed.
        EXPECT_EQ(d.DoorIsClosing(), expectedTimes[move] % 2 == 1);
        EXPECT_NE(d.DoorIsOpening(), d.DoorIsClosing());
    }
}

// Pose 1 is the front angle, 2 the middle and 3 the back. From the middle, a front swing goes to 3
// and a back swing to 1. From pose 3 either side brings the door back to 2. Each step starts in
// the pose the previous one left, so their order matters.
TEST_F(DoorRotationTest, SwingDoorRestsInTheMiddleAndSwingsAwayFromTheSideThatActs) {
    DoorRotation& d = door([](DoorRotation& r) {
        r.RotationTimeline = {swingBlock(Swing::Middle)};
        r.RotationTimeline[0].Speed = 4;
        r.DoorScale = DoorRotation::ScaleOfDoor::Other;
    });
    EXPECT_EQ(d.SwingState, 2);
    struct Step {
        bool front;
        int pose;
        float yaw;
    } steps[] = {{true, 3, 90}, {false, 2, 0}, {false, 1, -90}, {true, 2, 0}, {true, 3, 90}, {true, 2, 0}};
    for (const Step& s : steps) {
        swing(d, s.front);
        untilSettled(d);
        EXPECT_EQ(d.SwingState, s.pose);
        EXPECT_NEAR(yawOf(d.transform()), s.yaw, 1e-3);
    }
    EXPECT_EQ(d.CurrentRotationBlockIndex, 0);  // TimesMoveable 0
}

// The hinge lies half the door's width from its centre, the width being the larger of the x and z
// scales. A scale of 2 gives an offset of 1, and the height stays at 5 whatever the y scale.
TEST_F(DoorRotationTest, HingePointTable) {
    using H = DoorRotation::PositionOfHinge;
    // Yaw 30 turns the left edge's x and z offset (-1, 0) into (-c, s), and the right edge's (0,
    // -1) into (-s, -c).
    const float c = std::cos(30 * shadeon::kDeg2Rad), s = std::sin(30 * shadeon::kDeg2Rad);
    struct Case {
        H side;
        float yaw;
        Vec3 scale;
        Vec3 expected;
    } cases[] = {
        {H::Left, 0, {2, 3, 0.1f}, {-1, 5, 0}},            // spans x
        {H::Right, 0, {2, 3, 0.1f}, {1, 5, 0}},
        {H::Left, 0, {0.1f, 3, 2}, {0, 5, 1}},             // spans z
        {H::Right, 0, {0.1f, 3, 2}, {0, 5, -1}},
        {H::Left, 0, {2, 3, 2}, {0, 5, 1}},                // equal extents use the z column
        {H::Right, 0, {2, 3, 2}, {0, 5, -1}},
        {H::Left, 30, {2, 3, 0.1f}, {-c, 5, s}},
        {H::Right, 30, {0.1f, 3, 2}, {-s, 5, -c}},
    };
    for (const Case& k : cases) {
        const Vec3 p = DoorRotation::hingePoint(k.side, {0, 5, 0}, k.yaw, k.scale);
        EXPECT_NEAR(p.x, k.expected.x, 1e-5) << static_cast<int>(k.side) << " " << k.yaw;
        EXPECT_NEAR(p.y, k.expected.y, 1e-5);
        EXPECT_NEAR(p.z, k.expected.z, 1e-5) << static_cast<int>(k.side) << " " << k.yaw;
    }
}

// With DoorScale left at its default, a hinge is put between the door and its parent. The
// assembly's x of 10 plus the local 2 puts the centre at 12, and half the width of 1 puts the
// hinge at 11.5.
TEST_F(DoorRotationTest, GeneratedHingeCarriesTheDoorAboutItsEdge) {
    shadeon::SceneObject& assembly = world.createObject("Assembly");
    assembly.transform().setPosition({10, 0, 0});
    DoorRotation& d = door([](DoorRotation& r) { r.RotationTimeline = {singleBlock(0, 90, 4)}; }, {2, 1, 3}, 0,
                           {1, 2, 0.1f}, &assembly.transform());
    ASSERT_NE(d.hinge.get(), nullptr);
    shadeon::Transform& h = d.hinge->transform();
    EXPECT_EQ(d.hinge->name(), "Hinge");
    EXPECT_EQ(h.parent(), &assembly.transform());
    EXPECT_EQ(d.transform().parent(), &h);
    EXPECT_TRUE(h.position() == (Vec3{11.5f, 1, 3}));  // the left edge of a door spanning x
    EXPECT_TRUE(d.transform().position() == (Vec3{12, 1, 3}));
    EXPECT_TRUE(d.ShortestWay == false);  // RotationWay Default

    rotate(d);
    untilSettled(d);
    EXPECT_NEAR(yawOf(h), 90, 1e-3);
    EXPECT_NEAR(yawOf(d.transform()), 90, 1e-3);
    // The centre starts 0.5 along x from the hinge. A yaw of 90 turns that into -0.5 along z, so z
    // goes from 3 to 2.5.
    const Vec3 p = d.transform().position();  // swung about the hinge: the door's centre now lies along -z
    EXPECT_NEAR(p.x, 11.5f, 1e-4);
    EXPECT_NEAR(p.z, 2.5f, 1e-4);
    EXPECT_TRUE(d.RotationOffset == Quat::identity());
}

TEST_F(DoorRotationTest, StartUpPosesByPivotMode) {
    using P = DoorRotation::PositionOfPivot;
    using S = DoorRotation::ScaleOfDoor;
    struct Case {
        S scale;
        P pivot;
        bool hinge;
        float yaw;  // world yaw of the door after start-up
    } cases[] = {
        {S::Other, P::Centered, false, 30},             // no pivot object, no starting pose
        {S::Other, P::CorrectlyPositioned, false, 40},  // starting pose: initial angle on the start-up yaw
        {S::Native3DUnits, P::CorrectlyPositioned, false, 40},
        {S::Native3DUnits, P::Centered, true, 40},       // the hinge starts at the initial angle
    };
    for (const Case& c : cases) {
        DoorRotation& d = door([&](DoorRotation& r) {
            r.RotationTimeline = {singleBlock(10, 90, 4)};
            r.DoorScale = c.scale;
            r.PivotPosition = c.pivot;
        }, {}, 30);
        EXPECT_EQ(d.hinge.get() != nullptr, c.hinge);
        EXPECT_NEAR(yawOf(d.transform()), c.yaw, 1e-3);
        // The base yaw stays at the authored 30 even where the door already stands at 40. Reading
        // it after the starting pose would count the initial angle of 10 twice.
        EXPECT_FLOAT_EQ(d.InitialYRotation, 30);
        EXPECT_TRUE(d.RotationOffset == RotationTools::yaw(30));
        world.destroyNow(d.object());
    }
}

TEST_F(DoorRotationTest, SpeedAtOrBelowZeroReachesTheTargetInTheFirstStep) {
    // NaN fails every ordered comparison, so a plain test for a speed at or below zero would miss
    // it.
    for (float speed : {0.0f, -2.0f, NAN}) {
        DoorRotation& d = door([&](DoorRotation& r) {
            r.RotationTimeline = {singleBlock(0, 90, speed)};
            r.DoorScale = DoorRotation::ScaleOfDoor::Other;
        });
        rotate(d);
        // No frame has run yet: the step made inside the start call has already reached the
        // target. Clearing the flag and advancing the block wait for the next frame.
        EXPECT_NEAR(yawOf(d.transform()), 90, 1e-3) << speed;
        EXPECT_TRUE(d.RotationPending);
        frames(1);
        EXPECT_FALSE(d.RotationPending) << speed;
        EXPECT_EQ(d.CurrentRotationBlockIndex, 1);
        world.destroyNow(d.object());
    }
}

// At time scale 0 frames still run but add no game time. The 120 paused frames are twice the
// length of the move, yet about 60 more are needed once the scale is back at 1.
TEST_F(DoorRotationTest, MovesStandStillWhileTheGameIsPaused) {
    DoorRotation& d = door([](DoorRotation& r) {
        r.RotationTimeline = {singleBlock()};
        r.DoorScale = DoorRotation::ScaleOfDoor::Other;
    });
    world.time().setScale(0);
    rotate(d);
    frames(120);
    EXPECT_NEAR(yawOf(d.transform()), 0, 1e-3);
    EXPECT_TRUE(d.RotationPending);
    world.time().setScale(1);
    EXPECT_NEAR(untilSettled(d), 60, 2);
}

// The move lives on the starter's runner, so switching that object off stops it although the door
// stays active. The routine never reaches its end, where the flag is cleared and the block
// advances. Ten frames at 1.5 degrees leave the door near 15.
TEST_F(DoorRotationTest, AStoppedRunnerLeavesTheMovePending) {
    DoorRotation& d = door([](DoorRotation& r) {
        r.RotationTimeline = {singleBlock()};
        r.DoorScale = DoorRotation::ScaleOfDoor::Other;
    });
    rotate(d);
    frames(10);
    starter().object().setActive(false);
    frames(120);
    EXPECT_TRUE(d.RotationPending);
    EXPECT_EQ(d.CurrentRotationBlockIndex, 0);
    EXPECT_LT(yawOf(d.transform()), 20);
}

TEST_F(DoorRotationTest, TimelineFaults) {
    // A door with no blocks logs an error at start-up and gets neither a hinge nor a swing pose,
    // although its DoorScale is the default that otherwise gives one.
    DoorRotation& empty = door([](DoorRotation&) {});
    EXPECT_TRUE(world.log().contains("outside the timeline", shadeon::LogLevel::Error));
    EXPECT_EQ(empty.hinge.get(), nullptr);
    EXPECT_EQ(empty.SwingState, 0);

    // Emptied so that the next log check cannot be met by an entry from the empty door.
    world.log().clear();
    DoorRotation& d = door([](DoorRotation& r) {
        r.RotationTimeline = {singleBlock(0, 90, 0)};
        r.DoorScale = DoorRotation::ScaleOfDoor::Other;
    });
    rotate(d);
    frames(2);
    ASSERT_EQ(d.CurrentRotationBlockIndex, 1);
    rotate(d);  // past the last block: an error, and the pending flag stays set
    EXPECT_TRUE(world.log().contains("rotation block 1 is outside", shadeon::LogLevel::Error));
    EXPECT_TRUE(d.RotationPending);
}

TEST_F(DoorRotationTest, UnknownConventionBuildsNoRotations) {
    DoorRotation& d = door([](DoorRotation& r) {
        r.RotationTimeline = {singleBlock(0, 90, 0)};
        r.DoorScale = DoorRotation::ScaleOfDoor::Other;
        r.AngleConvention = 7;
    });
    rotate(d);
    frames(2);
    EXPECT_FALSE(d.RotationPending);  // the move still runs its course, without a crash
    // Angles of 0 and 90 would give w of 1 and about 0.707, so 0 in both shows that neither
    // rotation was built from its angle.
    EXPECT_EQ(d.StartRotation.w, 0);
    EXPECT_EQ(d.EndRotation.w, 0);
}

// Both quaternions have y 0.087, with w 0.996 for yaw 10 and -0.996 for yaw 350. Half way along
// the long route w cancels, which leaves 180 degrees and a squared length of about 0.008. The
// short route flips one sign first, so y cancels instead and the yaw is 0.
TEST(RotationToolsTest, LerpShortAndLongWay) {
    const Quat p = RotationTools::yaw(10);
    const Quat q = RotationTools::yaw(350);  // dot(p, q) < 0: the same yaw region, other hemisphere
    ASSERT_LT(Quat::dot(p, q), 0);
    const Quat shortWay = RotationTools::Lerp(p, q, 0.5f, true).normalized();
    EXPECT_NEAR(shortWay.toEuler().y, 0, 1e-3);  // through 0 degrees
    const Quat longWay = RotationTools::Lerp(p, q, 0.5f, false).normalized();
    EXPECT_NEAR(longWay.toEuler().y, 180, 1e-3);  // through 180 degrees
    const Quat raw = RotationTools::Lerp(p, q, 0.5f, false);
    EXPECT_LT(raw.lengthSquared(), 0.99f);  // not renormalised
    // At 1 the result is q with its own sign, so the short way negates p rather than q.
    const Quat end = RotationTools::Lerp(p, q, 1, true);
    EXPECT_FLOAT_EQ(end.y, q.y);
    EXPECT_FLOAT_EQ(end.w, q.w);
}

TEST(RotationEasingTest, PresetTable) {
    RotationTimelineData b;
    b.CustomCurve = shadeon::Curve::linear(0, 0.25f, 1, 0.75f);  // custom: 0.25 + f / 2
    // Presets 4 and 7 are f * f * (3 - 2f): at 0.25 that is 0.0625 * 2.5 = 0.15625. Preset 5 is f
    // cubed times (6f * f - 15f + 10), here 0.015625 * 6.625. Preset 6 is f squared. For -1 at 0
    // the custom curve gives 0.25, where linear would give 0.
    struct Case {
        int preset;
        float f;
        float expected;
    } cases[] = {
        {1, 0.3f, 0.3f},
        {2, 0.5f, 1 - std::cos(0.25f * shadeon::kPi)},
        {3, 0.5f, std::sin(0.25f * shadeon::kPi)},
        {4, 0.25f, 0.15625f},
        {7, 0.25f, 0.15625f},  // Hermite equals Smoothstep
        {5, 0.25f, 0.103515625f},
        {6, 0.5f, 0.25f},
        {0, 0.5f, 0.5f},
        {8, 0.5f, 0.5f},   // out of range: the custom curve
        {-1, 0.0f, 0.25f},
        {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}, {1, 0, 0},
    };
    for (const Case& c : cases) {
        b.RotationCurve = static_cast<Curve>(c.preset);
        EXPECT_NEAR(b.ease(c.f), c.expected, 1e-5) << "preset " << c.preset << " at " << c.f;
    }
}

// The angles are negated before the offset of 10 is added, so the yaw runs from -90 + 10 = -80 to
// 0 + 10 = 10. Speed 2 makes this a half-second move, or 30 frames.
TEST(RotationToolsTest, TimedRotateEasesBetweenNegatedAnglesAndTouchesNoDoorField) {
    shadeon::World world;
    shadeon::SceneObject& o = world.createObject("Door");
    // A door on the turned object, its working fields set to values no move would leave.
    DoorRotation& d = o.addComponent<DoorRotation>();
    d.RotationTimeline = {loopedBlock(5)};
    d.DoorScale = DoorRotation::ScaleOfDoor::Other;  // no hinge: the tool turns the door's own object
    // Start-up writes the base yaw and the rotation offset itself, so it has to run before the
    // fields are set by hand.
    world.step(0);
    d.RotationPending = false;
    d.TimesRotated = 3;
    d.CurrentRotationBlockIndex = 0;
    d.RotationState = 1;
    d.SwingState = 2;
    d.StartRotation = RotationTools::yaw(11);
    d.EndRotation = RotationTools::yaw(22);
    d.RotationOffset = RotationTools::yaw(33);
    d.InitialYRotation = 44;
    const auto fields = [](const DoorRotation& r) {
        return std::make_tuple(r.RotationPending, r.TimesRotated, r.CurrentRotationBlockIndex, r.RotationState,
                               r.SwingState, r.StartRotation.y, r.EndRotation.y, r.RotationOffset.y, r.InitialYRotation,
                               r.RotationTimeline[0].TimesMoveable);
    };
    const auto before = fields(d);
    MoveStarter& s = world.createObject("Starter").addComponent<MoveStarter>();
    s.startRoutine(RotationTools::Rotate(o, 90, 0, 2, false, 10, true));
    EXPECT_NEAR(yawOf(o.transform()), -80, 0.5f);  // -90 + 10 after the first step
    for (int i = 0; i < 15; ++i) world.step(kFrame);
    EXPECT_NEAR(yawOf(o.transform()), -35, 2);  // eased: half way at half time
    // Compared in mid-move as well as at the end, so that a field changed and later put back would
    // still show.
    EXPECT_EQ(fields(d), before);
    for (int i = 0; i < 20; ++i) world.step(kFrame);
    EXPECT_NEAR(yawOf(o.transform()), 10, 1e-3);
    EXPECT_EQ(fields(d), before);
}

}  // namespace
}  // namespace doortest
