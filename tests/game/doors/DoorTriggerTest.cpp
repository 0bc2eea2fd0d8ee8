// Trigger zones: the six conditions, the zone kinds, the block id, the leave reset, and the
// player's detection of zones and look objects.
#include <string>
#include <vector>

#include "ZoneFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "render/Camera.h"
#include "core/SceneBuildAccess.h"

using namespace shadeon::game;

namespace doortest {
namespace {

using OrrinDoorSystem::RotationTools;
using shadeon::Key;

// The tests share one pattern: a visitor is created 20 m away, an assembly is built with its zone
// already configured, then the visitor is teleported in and fixed steps are run. What the zone did
// is read from the door's public counters and from the yaw. moved() checks three fields because a
// quarter-second move may be pending, counted or have advanced the block index by the time a test
// looks. The step counts assume fixed steps of 0.02 s, so changing a block's speed means
// recounting them.
class DoorTriggerTest : public ZoneTest {
protected:
    // Whether the door has started or made a move.
    static bool moved(const DoorRotation& d) { return d.RotationPending || d.TimesRotated > 0 || d.CurrentRotationBlockIndex > 0; }
};

// One row sets one condition and leaves the others at their defaults, so a wrong result points to
// a single check. The zone is a Move Trigger, a kind that asks for a turn whatever the door's
// count, which leaves the condition as the deciding factor.
TEST_F(DoorTriggerTest, ConditionsDecideWhetherTheDoorMoves) {
    struct Case {
        const char* what;
        std::function<void(DoorTrigger&, shadeon::SceneObject& visitor, shadeon::SceneObject& other)> setup;
        std::vector<Key> keys;
        bool leftMouse;
        bool moves;
    };
    // For HasPressed, the length of Character in characters, not bytes, picks the meaning. A
    // single character stands for the Fire1 button, which the fixture binds to left Ctrl and mouse
    // button 0, so "e" fails with E held. A longer text such as "space" names a key, and Fire1
    // does not satisfy it.
    const std::vector<Case> cases = {
        {"no condition", [](DoorTrigger&, auto&, auto&) {}, {}, false, true},
        {"tag matches", [](DoorTrigger& z, auto& v, auto&) { z.HasTag = true; z.PlayerTag = "Player"; v.setTag("Player"); }, {}, false, true},
        {"tag differs", [](DoorTrigger& z, auto&, auto&) { z.HasTag = true; z.PlayerTag = "Player"; }, {}, false, false},
        {"name matches", [](DoorTrigger& z, auto&, auto&) { z.HasName = true; z.PlayerName = "Visitor"; }, {}, false, true},
        {"name differs in case", [](DoorTrigger& z, auto&, auto&) { z.HasName = true; z.PlayerName = "visitor"; }, {}, false, false},
        {"carries the key", [](DoorTrigger& z, auto& v, auto&) { z.HasScript = true; z.Script = "DoorKey"; v.template addComponent<DoorKey>(); }, {}, false, true},
        {"no key", [](DoorTrigger& z, auto&, auto&) { z.HasScript = true; z.Script = "DoorKey"; }, {}, false, false},
        {"the specific object", [](DoorTrigger& z, auto& v, auto&) { z.IsSpecificObject = true; z.IsObject = &v; }, {}, false, true},
        {"another object", [](DoorTrigger& z, auto&, auto& o) { z.IsSpecificObject = true; z.IsObject = &o; }, {}, false, false},
        {"one letter: Fire1 by ctrl", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "e"; }, {Key::LeftCtrl}, false, true},
        {"one letter: Fire1 by mouse", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "e"; }, {}, true, true},
        {"one accented letter (two bytes): Fire1", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "\u00e9"; }, {Key::LeftCtrl}, false, true},
        {"one CJK character (three bytes): Fire1", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "\u958b"; }, {}, true, true},
        {"one letter: its own key is not Fire1", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "e"; }, {Key::E}, false, false},
        {"key name: held", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "space"; }, {Key::Space}, false, true},
        {"key name: Fire1 is not that key", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = "space"; }, {Key::LeftCtrl}, false, false},
        {"empty: never", [](DoorTrigger& z, auto&, auto&) { z.HasPressed = true; z.Character = ""; }, {Key::LeftCtrl, Key::Space}, true, false},
        {"empty, not required", [](DoorTrigger& z, auto&, auto&) { z.Character = ""; }, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The device outlives the cases, so both inputs are overwritten in each pass; otherwise a
        // key held for one row would still be down in the next.
        device.held = c.keys;
        device.mouseButtons[0] = c.leftMouse;
        shadeon::SceneObject& v = visitor();
        // The second object exists only to be a wrong answer for IsObject. It stays at z = -20,
        // well outside the zone, which reaches 2 m from the centre.
        shadeon::SceneObject& other = visitor("Other");
        // The fixture runs this callback while the zone is still inactive, so the condition is in
        // place before the zone first becomes active.
        Assembly a = assembly("Move Trigger", [&](DoorTrigger& z) { c.setup(z, v, other); });
        moveTo(v, {0, 0, 0});
        steps(3);
        EXPECT_EQ(moved(*a.door), c.moves);
        // All three objects go before the next row, which builds its own at the same places under
        // the same names. A leftover visitor standing at the origin would otherwise be inside the
        // next zone.
        world.destroyNow(*a.root);
        world.destroyNow(v);
        world.destroyNow(other);
        steps(1);
    }
}

// The object's name selects the zone kind, and case matters: "move trigger" does nothing. With a
// looped door, Open acts at count 0 and refuses at 1, Close is the reverse, and Move acts at both.
// Front and Back drive a swing door from the middle to states 3 and 1.
TEST_F(DoorTriggerTest, ZoneKindsByObjectName) {
    using Swing = RotationTimelineData::InitialSwingState;
    struct Case {
        const char* name;
        int timesRotatedBefore;
        bool swingDoor;
        bool moves;
        int swingStateAfter;  // for swing doors
    } cases[] = {
        {"Move Trigger", 0, false, true, 0},  {"Move Trigger", 1, false, true, 0},
        {"Open Trigger", 0, false, true, 0},  {"Open Trigger", 1, false, false, 0},
        {"Close Trigger", 0, false, false, 0}, {"Close Trigger", 1, false, true, 0},
        {"Front Trigger", 0, true, true, 3},  {"Back Trigger", 0, true, true, 1},
        {"Trigger", 0, false, false, 0},      {"move trigger", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.timesRotatedBefore));
        shadeon::SceneObject& v = visitor();
        Assembly a = assembly(c.name, [](DoorTrigger&) {}, [&](DoorRotation& r) {
            // Only the Front and Back rows replace the looped block. The speed is set afterwards
            // so that it applies to whichever block is in place.
            if (c.swingDoor) r.RotationTimeline = {swingBlock(Swing::Middle)};
            r.RotationTimeline[0].Speed = 4;
        });
        // The count is planted after assembly() has run its zero-length step and before the
        // visitor enters, so the zone sees it on its first decision.
        a.door->TimesRotated = c.timesRotatedBefore;
        moveTo(v, {0, 0, 0});
        // Two steps are 0.04 s, well inside a quarter-second move, so a door that was asked to
        // turn is still pending when it is checked.
        steps(2);
        EXPECT_EQ(a.door->RotationPending, c.moves);
        if (c.swingDoor) {
            untilSettled(*a.door);
            EXPECT_EQ(a.door->SwingState, c.swingStateAfter);
        }
        world.destroyNow(*a.root);
        world.destroyNow(v);
        steps(1);
    }
}

TEST_F(DoorTriggerTest, OpenTriggerOpensOnceAndMoveTriggerKeepsTurning) {
    shadeon::SceneObject& v = visitor();
    Assembly open = assembly("Open Trigger", [](DoorTrigger&) {});
    moveTo(v, {0, 0, 0});
    steps(60);  // a move lasts a quarter of a second
    EXPECT_EQ(open.door->TimesRotated, 1);
    EXPECT_NEAR(yawOf(open.door->transform()), 90, 1e-3);

    // The second assembly stands 20 m along x, so the two 4 m zones cannot overlap and the one
    // visitor serves them in turn.
    Assembly move = assembly("Move Trigger", [](DoorTrigger&) {}, {}, {20, 0, 0});
    moveTo(v, {20, 0, 0});
    steps(60);
    // Sixty steps last 1.2 s, enough for four moves of 0.25 s at most. Asking for three leaves
    // room for steps lost between one move and the next.
    EXPECT_GE(move.door->TimesRotated, 3);
}

// A zone acts only while the door's current block index equals its Id. Here Id is 1, so nothing
// happens at index 0. At index 1 the second block turns the door from 90 to 0 and leaves the index
// at 2, past the end of the two-block timeline.
TEST_F(DoorTriggerTest, ZoneServesOnlyItsBlock) {
    shadeon::SceneObject& v = visitor();
    Assembly a = assembly("Move Trigger", [](DoorTrigger& z) { z.Id = 1; },
                          [](DoorRotation& r) { r.RotationTimeline = {singleBlock(0, 90, 4), singleBlock(90, 0, 4)}; });
    moveTo(v, {0, 0, 0});
    steps(10);
    EXPECT_FALSE(moved(*a.door));
    a.door->CurrentRotationBlockIndex = 1;  // the first block has advanced
    steps(2);
    EXPECT_TRUE(a.door->RotationPending);
    untilSettled(*a.door);
    EXPECT_NEAR(yawOf(a.door->transform()), 0, 1e-3);
    EXPECT_EQ(a.door->CurrentRotationBlockIndex, 2);
    steps(10);  // the timeline has run out: nothing more
    EXPECT_FALSE(a.door->RotationPending);
}

// Leaving must return the door to its shut yaw for both ways of hinging it and for both angle
// conventions. The return takes half a second although the block itself opens in a quarter, so it
// does not follow the block's speed.
TEST_F(DoorTriggerTest, LeavingResetsAnOpenDoorShutInHalfASecond) {
    using P = DoorRotation::PositionOfPivot;
    using S = DoorRotation::ScaleOfDoor;
    struct Case {
        const char* what;
        S scale;
        P pivot;
        int convention;
    } cases[] = {
        {"generated hinge", S::Native3DUnits, P::Centered, 1},
        {"generated hinge, package convention", S::Native3DUnits, P::Centered, 0},
        {"correctly positioned", S::Other, P::CorrectlyPositioned, 1},
        {"correctly positioned, package convention", S::Other, P::CorrectlyPositioned, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shadeon::SceneObject& v = visitor();
        Assembly a = assembly("Open Trigger", [](DoorTrigger&) {}, [&](DoorRotation& r) {
            r.RotationTimeline = {singleBlock(0, 90, 4)};
            r.DoorScale = c.scale;
            r.PivotPosition = c.pivot;
            r.AngleConvention = c.convention;
            r.ResetOnLeave = true;
        }, {0, 0, 0});
        // The angle is read from what turned() returns, because with a generated hinge the part
        // that swings need not be the door's own transform. The shut yaw is measured rather than
        // taken as 0, and differences are compared without sign so that either turning direction
        // passes.
        shadeon::Transform& turnedT = turned(*a.door);
        const float shut = yawOf(turnedT);
        moveTo(v, {0, 0, 0});
        steps(20);
        // This stops the case if the opening has not finished: 20 steps are 0.4 s against a move
        // of 0.25 s. The checks on leaving mean nothing unless the door stands open.
        ASSERT_EQ(a.door->CurrentRotationBlockIndex, 1);
        const float open = yawOf(turnedT);
        EXPECT_NEAR(std::abs(open - shut), 90, 1e-3);

        moveTo(v, {0, 0, -20});
        // The counters restart in the first step after leaving, while the door still has most of
        // its way back to go.
        steps(1);
        EXPECT_EQ(a.door->CurrentRotationBlockIndex, 0);
        EXPECT_EQ(a.door->TimesRotated, 0);
        steps(12);  // a quarter of a second: eased, so about half way
        EXPECT_NEAR(std::abs(yawOf(turnedT) - shut), 45, 8);
        // Together with the 1 and 12 steps before, this makes 26 steps or 0.52 s, just past the
        // end of the half-second return.
        steps(13);
        EXPECT_NEAR(yawOf(turnedT), shut, 1e-3);
        world.destroyNow(*a.root);
        world.destroyNow(v);
        steps(1);
    }
}

TEST_F(DoorTriggerTest, LeavingAClosedOrMovingDoorOnlyRestartsTheCounters) {
    shadeon::SceneObject& v = visitor();
    Assembly a = assembly("Move Trigger", [](DoorTrigger&) {}, [](DoorRotation& r) {
        r.RotationTimeline = {loopedBlock(0, 1)};
        r.ResetOnLeave = true;
    });
    // A planted count of 4 makes the later 0 meaningful, since a fresh door would read 0 anyway.
    a.door->TimesRotated = 4;
    a.door->CurrentRotationBlockIndex = 0;
    moveTo(v, {0, 0, 0});
    // At speed 1 the move lasts a second, so after these 0.06 s it is barely under way when the
    // visitor leaves.
    steps(3);
    ASSERT_TRUE(a.door->RotationPending);
    moveTo(v, {0, 0, -20});
    steps(1);
    EXPECT_EQ(a.door->TimesRotated, 0);
    const float midway = yawOf(a.door->transform());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 90);
    untilSettled(*a.door);
    EXPECT_NEAR(yawOf(a.door->transform()), 90, 1e-3);  // no reset routine: the move finishes its course
}

TEST_F(DoorTriggerTest, ADoorRemovedMidMoveEndsTheZonesRoutinesQuietly) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "leave reset" : "move");
        shadeon::SceneObject& v = visitor();
        Assembly a = assembly("Open Trigger", [](DoorTrigger&) {}, [&](DoorRotation& r) {
            // The speed fits the phase under test. At 4 the door is open within the 20 steps, so
            // leaving starts the return; at 1 the opening takes a second and is still running when
            // the door is removed.
            r.RotationTimeline = {singleBlock(0, 90, reset ? 4 : 1)};
            r.PivotPosition = DoorRotation::PositionOfPivot::CorrectlyPositioned;
            r.ResetOnLeave = reset;
        });
        moveTo(v, {0, 0, 0});
        steps(reset ? 20 : 3);  // the reset case waits until the door stands open
        moveTo(v, {0, 0, -20});
        steps(2);  // outside again; with ResetOnLeave the door is now turning back
        // Only the door's object goes. The zone and its routines live on and must notice that
        // their door has vanished; the 40 steps that follow outlast the half-second return.
        world.destroyNow(a.door->object());
        steps(40);
        EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
        world.destroyNow(*a.root);
        world.destroyNow(v);
    }
}

// The player must be in the zone and also look at an object with the right name before the door
// moves. Being inside brings up the first prompt, looking brings up the second, and both are
// instances made from templates.
TEST_F(DoorTriggerTest, LookObjectByNameAndPrompts) {
    DoorDetection& p = player();
    shadeon::SceneObject& zonePrompt = world.createObject("ZonePrompt");
    shadeon::SceneObject& lookPrompt = world.createObject("LookPrompt");
    shadeon::SceneBuildAccess::markTemplate(world, zonePrompt);
    shadeon::SceneBuildAccess::markTemplate(world, lookPrompt);
    p.InTriggerZoneLookingAtTemplate = &zonePrompt;
    p.LookingAtTemplate = &lookPrompt;

    shadeon::SceneObject& handle = world.createObject("Handle");
    // The handle is at camera height, 0.5 m, and 1.5 m ahead of where the player will stand. The
    // twin is as far away on the -x side, so turning alone decides what is looked at, well within
    // the Reach of 10.
    handle.transform().setPosition({0, 0.5f, 11.5f});
    handle.addComponent<shadeon::BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
    shadeon::SceneObject& twin = world.createObject("Handle");  // shares the name
    twin.transform().setPosition({-1.5f, 0.5f, 10});
    twin.addComponent<shadeon::BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
    Assembly a = assembly("Move Trigger", [&](DoorTrigger& z) {
        z.IsLookingAt = true;
        z.LookObject = &handle;
    }, [](DoorRotation& r) { r.RotationTimeline = {singleBlock(0, 90, 4)}; }, {0, 0, 10});
    steps(1);

    // Inside the zone, looking away from the handles (+x).
    p.transform().setPositionAndRotation({0, 0, 10}, RotationTools::yaw(90));
    steps(3);
    EXPECT_TRUE(p.inzone);
    EXPECT_TRUE(p.InTriggerZoneTextActive);
    ASSERT_NE(p.InTriggerZoneLookingAtTemplateInstance.get(), nullptr);
    EXPECT_EQ(p.InTriggerZoneLookingAtTemplateInstance->transform().parent(), &p.transform());
    EXPECT_FALSE(p.LookingAt);
    EXPECT_FALSE(a.door->RotationPending);

    // Turning to the twin (-x) satisfies the look condition too: any object of that name.
    p.transform().setRotation(RotationTools::yaw(-90));
    steps(2);
    EXPECT_TRUE(p.LookingAt);
    EXPECT_TRUE(p.LookingAtTextActive);
    EXPECT_TRUE(a.door->RotationPending);

    // Leaving the zone takes both prompts away.
    p.transform().setPosition({0, 0, -20});
    steps(2);
    EXPECT_FALSE(p.inzone);
    EXPECT_FALSE(p.InTriggerZoneTextActive);
    EXPECT_FALSE(p.LookingAtTextActive);
    EXPECT_EQ(p.InTriggerZoneLookingAtTemplateInstance.get(), nullptr);
    EXPECT_EQ(p.LookingAtTemplateInstance.get(), nullptr);
}

// The fixture names the player "Someone" and leaves the zone's layer alone, so the values checked
// here come from the components' own start-up. The camera mask keeps every layer but 8, the one
// zones are put on.
TEST_F(DoorTriggerTest, StartUpSetsLayersNamesAndTheCameraMask) {
    DoorDetection& p = player();
    EXPECT_EQ(p.object().name(), "Player");
    EXPECT_EQ(p.object().tag(), "Player");
    const shadeon::Camera* cam = p.object().getComponentInChildren<shadeon::Camera>();
    EXPECT_EQ(cam->cullingMask, ~shadeon::Layers::maskOf(8));
    Assembly a = assembly("Move Trigger", [](DoorTrigger&) {});
    EXPECT_EQ(a.zone->object().layer(), 8);
    EXPECT_EQ(a.zone->EditorIconPath(), "Move Trigger");
    EXPECT_EQ(a.door->EditorIconPath(), "doorrotation");
}

TEST_F(DoorTriggerTest, AZoneSwitchedOffMidMoveLeavesTheDoorFreeToMoveAgain) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "zone destroyed" : "zone switched off");
        shadeon::SceneObject& v = visitor();
        Assembly a = assembly("Move Trigger", [](DoorTrigger&) {},
                              [](DoorRotation& r) { r.RotationTimeline = {loopedBlock(0, 1)}; });
        moveTo(v, {0, 0, 0});
        // Ten steps cover 0.2 s of a one-second move, so the door is cut off partway, between 0
        // and 90 degrees.
        steps(10);
        ASSERT_TRUE(a.door->RotationPending);
        shadeon::SceneObject& zone = a.zone->object();
        if (destroy)
            world.destroyNow(zone);
        else
            zone.setActive(false);
        // One step is enough for the door to be released. It stays at the angle it had reached,
        // and a pending flag left set here would block later requests.
        steps(1);
        EXPECT_FALSE(a.door->RotationPending);
        EXPECT_EQ(a.door->TimesRotated, 0);  // the cut move is not counted
        const float ajar = yawOf(a.door->transform());
        EXPECT_GT(ajar, 0);
        EXPECT_LT(ajar, 90);
        if (destroy) {
            rotate(*a.door);  // another caller may ask again
        } else {
            zone.setActive(true);  // the visitor is still inside: the zone asks again
            steps(2);
        }
        EXPECT_TRUE(a.door->RotationPending);
        untilSettled(*a.door);
        EXPECT_EQ(a.door->TimesRotated, 1);
        world.destroyNow(*a.root);
        world.destroyNow(v);
        steps(1);
    }
}

// The reset must clear the flag even when no running move will do so. Flag and count are planted
// by hand after the door has settled, so a single step after leaving shows that the reset itself
// clears them.
TEST_F(DoorTriggerTest, TheLeaveResetFreesAPendingFlagThatNoMoveOfTheZoneHolds) {
    shadeon::SceneObject& v = visitor();
    Assembly a = assembly("Open Trigger", [](DoorTrigger&) {}, [](DoorRotation& r) { r.ResetOnLeave = true; });
    moveTo(v, {0, 0, 0});
    steps(2);
    untilSettled(*a.door);
    a.door->RotationPending = true;  // frozen, with no routine behind it
    a.door->TimesRotated = 3;
    moveTo(v, {0, 0, -20});
    steps(1);
    EXPECT_FALSE(a.door->RotationPending);
    EXPECT_EQ(a.door->TimesRotated, 0);
    EXPECT_EQ(a.door->CurrentRotationBlockIndex, 0);
}

TEST_F(DoorTriggerTest, TheLeaveResetOfACentredDoorWithoutAHingeTurnsNothing) {
    // A centred door that is not in native units gets no generated hinge; its parent is the
    // assembly. Opening it to the assembly's own yaw makes the parent look like an open hinge.
    shadeon::SceneObject& v = visitor();
    Assembly a = assembly("Open Trigger", [](DoorTrigger&) {}, [](DoorRotation& r) {
        r.RotationTimeline = {singleBlock(0, 90, 4)};
        r.PivotPosition = DoorRotation::PositionOfPivot::Centered;
        r.ResetOnLeave = true;
    });
    ASSERT_FALSE(a.door->hinge);
    // The root turns only after assembly, by the same 90 degrees the block opens to. The parent's
    // rotation then equals EndRotation exactly, as asserted below, so comparing rotations cannot
    // tell the assembly from an open hinge.
    a.root->transform().setEuler({0, 90, 0});
    moveTo(v, {0, 0, 0});
    steps(20);
    ASSERT_EQ(a.door->CurrentRotationBlockIndex, 1);
    ASSERT_TRUE(a.door->transform().parent()->rotation() == a.door->EndRotation);
    moveTo(v, {0, 0, -20});
    // These 0.8 s would be enough for a full half-second return. Neither root nor door may have
    // turned by then, yet the block index still goes back to 0.
    steps(40);
    EXPECT_NEAR(yawOf(a.root->transform()), 90, 1e-3);
    EXPECT_NEAR(yawOf(a.door->transform()), 90, 1e-3);
    EXPECT_EQ(a.door->CurrentRotationBlockIndex, 0);
}

TEST_F(DoorTriggerTest, AZoneWithoutADoorLogsAnErrorAndDoesNothing) {
    shadeon::SceneObject& v = visitor();
    // Unlike those from assembly(), this zone has no parent and no door near it. Its name and
    // trigger collider are valid, so the missing door is what the logged error is about.
    shadeon::SceneObject& zone = world.createObject("Move Trigger");
    zone.addComponent<shadeon::BoxCollider>().setTrigger(true);
    zone.addComponent<DoorTrigger>();
    moveTo(v, {0, 0, 0});
    steps(3);
    EXPECT_GT(world.log().count(shadeon::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace doortest
