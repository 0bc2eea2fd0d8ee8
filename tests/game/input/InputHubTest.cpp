// The input hub: which button a new touch claims through which GUI camera, hold and up routing by
// finger, registration order and the camera list, failing handlers, and the hub-driven button
// base's control mode.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StandardWorld.h"
#include "TestDevice.h"
#include "core/Application.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/FPS_Input.h"
#include "input/HubButton.h"
#include "input/InputSystem.h"
#include "physics/Physics.h"
#include "render/Camera.h"

using namespace shadeon::game;

namespace {

using shadeon::Touch;
using shadeon::TouchPhase;
using shadeon::Vec3;

// Every report of every probe button, in order, e.g. "A down 3 (held by 1111)".
std::vector<std::string> reports;

// A button that logs its reports together with its own record's finger at that moment.
class ProbeButton : public HubButton {
public:
    std::string label;
    bool throwOnDown = false;
    ProbeButton* disableOnDown = nullptr;  // a button this one's down handler disables
    int computerFrames = 0;

    static void describe(shadeon::ClassBuilder<ProbeButton>& c) { c.name("ProbeButton").base<HubButton>(); }

protected:
    void onTouchDown(const Touch& t) override {
        log("down", t);
        if (disableOnDown) disableOnDown->setEnabled(false);
        if (throwOnDown) throw std::runtime_error("down failed");
    }
    void onTouchHold(const Touch& t) override { log("hold", t); }
    void onTouchUp(const Touch& t) override { log("up", t); }
    void computerFrame() override { ++computerFrames; }

private:
    void log(const char* what, const Touch& t) {
        reports.push_back(label + " " + what + " " + std::to_string(t.fingerId) + " (held by " +
                          std::to_string(btnInfo.fingerId) + ")");
    }
};

class InputHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        reports.clear();
        inputSystem.setBackend(&feed);
        world.createObject("Hub").addComponent<FPS_Input>();
    }
    void TearDown() override { shadeon::resetStaticState(); }

    // A perspective GUI camera at `position`, looking along +z.
    shadeon::Camera& guiCamera(Vec3 position) {
        shadeon::SceneObject& o = world.createObject("GuiCamera");
        o.transform().setPosition(position);
        return o.addComponent<shadeon::Camera>();
    }
    shadeon::BoxCollider& quad(Vec3 centre) {
        shadeon::SceneObject& o = world.createObject("Quad");
        o.transform().setPosition(centre);
        shadeon::BoxCollider& b = o.addComponent<shadeon::BoxCollider>();
        b.setSize({1, 1, 0.1f});
        return b;
    }
    // A probe button on its own object, its record filled before it is enabled (as scene data is).
    ProbeButton& button(const std::string& label, shadeon::Collider& target, shadeon::Camera* cam) {
        shadeon::SceneObject& o = world.createObject(label);
        o.setActive(false);
        ProbeButton& b = o.addComponent<ProbeButton>();
        b.label = label;
        b.btnInfo.collider = &target;
        b.btnInfo.guiCam = cam;
        o.setActive(true);
        return b;
    }
    // The screen pixel at which `cam` shows the world point.
    static Touch touchAt(int finger, TouchPhase phase, const shadeon::Camera& cam, Vec3 point) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        const Vec3 p = cam.worldToScreenPoint(point);
        t.position = {p.x, p.y};
        return t;
    }
    static Touch touch(int finger, TouchPhase phase) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        return t;
    }
    // One frame with these touches; returns the reports it produced.
    std::vector<std::string> frame(std::vector<Touch> touches) {
        feed.touches = std::move(touches);
        reports.clear();
        world.step(1.0 / 60.0);
        return reports;
    }

    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::PhysicsWorld& physics = standard.physics();
    shadeon::InputSystem& inputSystem = standard.inputSystem();
    shadeon::test::TestDevice feed;  // the touches of the next frame
};

using Reports = std::vector<std::string>;

TEST_F(InputHubTest, NewTouchClaimsTheButtonTheRayHitsFirstAndKeepsItUntilItLifts) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    ProbeButton& near = button("near", quad({0, 0, 0}), &cam);
    ProbeButton& far = button("far", quad({0, 0, 2}), &cam);  // behind `near` on the same line of sight
    ProbeButton& side = button("side", quad({3, 0, 0}), &cam);

    EXPECT_EQ(frame({}), Reports{});
    // The down report sees the record still free: the finger is recorded after it returns.
    EXPECT_EQ(frame({touchAt(4, TouchPhase::Began, cam, {0, 0, 0})}), (Reports{"near down 4 (held by 1111)"}));
    EXPECT_EQ(near.btnInfo.fingerId, 4);
    EXPECT_EQ(far.btnInfo.fingerId, FPS_Input::kFreeFinger);

    // Sliding onto another button changes nothing: only the beginning decides.
    EXPECT_EQ(frame({touchAt(4, TouchPhase::Moved, cam, {3, 0, 0})}), (Reports{"near hold 4 (held by 4)"}));
    EXPECT_EQ(frame({touch(4, TouchPhase::Stationary)}), (Reports{"near hold 4 (held by 4)"}));
    // The up report already sees the record free.
    EXPECT_EQ(frame({touch(4, TouchPhase::Ended)}), (Reports{"near up 4 (held by 1111)"}));
    EXPECT_EQ(near.btnInfo.fingerId, FPS_Input::kFreeFinger);
    EXPECT_EQ(frame({touch(4, TouchPhase::Moved)}), Reports{});
    EXPECT_EQ(side.btnInfo.fingerId, FPS_Input::kFreeFinger);
}

TEST_F(InputHubTest, FingersAreRoutedByIdAndAHeldButtonIgnoresASecondFinger) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    button("pad", quad({-2, 0, 0}), &cam);
    button("jump", quad({2, 0, 0}), &cam);

    EXPECT_EQ(frame({touchAt(1, TouchPhase::Began, cam, {-2, 0, 0}), touchAt(2, TouchPhase::Began, cam, {2, 0, 0})}),
              (Reports{"pad down 1 (held by 1111)", "jump down 2 (held by 1111)"}));
    // Index order in the touch list does not matter; a third finger on the held pad gets nothing.
    EXPECT_EQ(frame({touch(2, TouchPhase::Moved), touch(1, TouchPhase::Stationary),
                     touchAt(3, TouchPhase::Began, cam, {-2, 0, 0})}),
              (Reports{"jump hold 2 (held by 2)", "pad hold 1 (held by 1)"}));
    // A cancel releases like a lift; the third finger still gets nothing until it touches again.
    EXPECT_EQ(frame({touch(2, TouchPhase::Stationary), touch(1, TouchPhase::Canceled), touch(3, TouchPhase::Moved)}),
              (Reports{"jump hold 2 (held by 2)", "pad up 1 (held by 1111)"}));
    EXPECT_EQ(frame({touch(3, TouchPhase::Ended)}), Reports{});
    EXPECT_EQ(frame({touchAt(3, TouchPhase::Began, cam, {-2, 0, 0})}), (Reports{"pad down 3 (held by 1111)"}));
}

// A device may report the free-button value itself as a finger id: that finger holds only the
// button it touched, under an id of the hub's, and every other button stays free.
TEST_F(InputHubTest, AFingerIdEqualToTheFreeValueHoldsOnlyItsOwnButton) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    ProbeButton& pad = button("pad", quad({-2, 0, 0}), &cam);
    ProbeButton& jump = button("jump", quad({2, 0, 0}), &cam);
    const int sentinel = FPS_Input::kFreeFinger;

    EXPECT_EQ(frame({touchAt(sentinel, TouchPhase::Began, cam, {-2, 0, 0})}), (Reports{"pad down 0 (held by 1111)"}));
    EXPECT_EQ(pad.btnInfo.fingerId, 0);
    // Device finger 0 comes next: its own id is taken, so it gets the next free one.
    EXPECT_EQ(frame({touch(sentinel, TouchPhase::Moved), touchAt(0, TouchPhase::Began, cam, {2, 0, 0})}),
              (Reports{"pad hold 0 (held by 0)", "jump down 1 (held by 1111)"}));
    EXPECT_EQ(frame({touch(0, TouchPhase::Ended), touch(sentinel, TouchPhase::Stationary)}),
              (Reports{"jump up 1 (held by 1111)", "pad hold 0 (held by 0)"}));
    EXPECT_EQ(frame({touch(sentinel, TouchPhase::Ended)}), (Reports{"pad up 0 (held by 1111)"}));
    EXPECT_EQ(jump.btnInfo.fingerId, FPS_Input::kFreeFinger);
    // Ids are the device's again once free.
    EXPECT_EQ(frame({touchAt(5, TouchPhase::Began, cam, {2, 0, 0})}), (Reports{"jump down 5 (held by 1111)"}));
}

TEST_F(InputHubTest, RecordsSharingAColliderAreClaimedInRegistrationOrder) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    shadeon::BoxCollider& shared = quad({0, 0, 0});
    ProbeButton& a = button("A", shared, &cam);
    button("B", shared, &cam);
    button("C", shared, &cam);

    // Disabling and enabling again puts a button last.
    a.setEnabled(false);
    a.setEnabled(true);
    ASSERT_EQ(FPS_Input::buttonList().size(), 3u);
    EXPECT_EQ(FPS_Input::buttonList().back(), &a.btnInfo);

    EXPECT_EQ(frame({touchAt(7, TouchPhase::Began, cam, {0, 0, 0})}),
              (Reports{"B down 7 (held by 1111)", "C down 7 (held by 1111)", "A down 7 (held by 1111)"}));
    EXPECT_EQ(frame({touch(7, TouchPhase::Ended)}),
              (Reports{"B up 7 (held by 1111)", "C up 7 (held by 1111)", "A up 7 (held by 1111)"}));
}

TEST_F(InputHubTest, OneTouchClaimsButtonsThroughEveryGuiCamera) {
    shadeon::Camera& left = guiCamera({0, 0, -10});
    shadeon::Camera& right = guiCamera({100, 0, -10});
    // The right camera's button registers first, but the left camera was listed first.
    ProbeButton& l1 = button("L1", quad({0, 0, 0}), &left);
    button("R", quad({100, 0, 0}), &right);
    button("L2", quad({0, 3, 0}), &left);
    ASSERT_EQ(FPS_Input::cameraList().size(), 2u);
    EXPECT_EQ(FPS_Input::cameraList()[0].get(), &left);

    // The middle of the screen lies over L1 through the left camera and over R through the right.
    EXPECT_EQ(frame({touchAt(5, TouchPhase::Began, left, {0, 0, 0})}),
              (Reports{"L1 down 5 (held by 1111)", "R down 5 (held by 1111)"}));

    // A destroyed camera is skipped and the other still works.
    world.destroyNow(left.object());
    frame({touch(5, TouchPhase::Ended)});
    EXPECT_EQ(frame({touchAt(6, TouchPhase::Began, right, {100, 0, 0})}), (Reports{"R down 6 (held by 1111)"}));
    EXPECT_EQ(l1.btnInfo.fingerId, FPS_Input::kFreeFinger);
}

TEST_F(InputHubTest, AFailingDownHandlerLeavesItsButtonFreeAndThePassGoesOn) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    shadeon::BoxCollider& shared = quad({0, 0, 0});
    ProbeButton& broken = button("broken", shared, &cam);
    broken.throwOnDown = true;
    button("sibling", shared, &cam);
    button("other", quad({3, 0, 0}), &cam);
    // A record without handlers fails like a throwing one.
    FPS_Input::Button bare;
    bare.collider = &shared;
    bare.guiCam = &cam;
    FPS_Input::AddButton(&bare);

    EXPECT_EQ(frame({touchAt(1, TouchPhase::Began, cam, {0, 0, 0}), touchAt(2, TouchPhase::Began, cam, {3, 0, 0})}),
              (Reports{"broken down 1 (held by 1111)", "sibling down 1 (held by 1111)", "other down 2 (held by 1111)"}));
    EXPECT_EQ(broken.btnInfo.fingerId, FPS_Input::kFreeFinger);
    EXPECT_EQ(bare.fingerId, FPS_Input::kFreeFinger);
    EXPECT_EQ(frame({touch(1, TouchPhase::Moved)}), (Reports{"sibling hold 1 (held by 1)"}));
    FPS_Input::RemoveButton(&bare);
}

// Handlers that unregister buttons change the list the pass walks: a button disabled before its
// turn is not reached, and one that disables itself in its down handler is not recorded as held.
TEST_F(InputHubTest, UnregisteringDuringThePassIsSeenAtOnce) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    shadeon::BoxCollider& shared = quad({0, 0, 0});
    ProbeButton& first = button("first", shared, &cam);
    ProbeButton& self = button("self", shared, &cam);
    ProbeButton& last = button("last", shared, &cam);
    first.disableOnDown = &last;
    self.disableOnDown = &self;

    EXPECT_EQ(frame({touchAt(3, TouchPhase::Began, cam, {0, 0, 0})}),
              (Reports{"first down 3 (held by 1111)", "self down 3 (held by 1111)"}));
    EXPECT_EQ(first.btnInfo.fingerId, 3);
    EXPECT_EQ(self.btnInfo.fingerId, FPS_Input::kFreeFinger);
    EXPECT_EQ(last.btnInfo.fingerId, FPS_Input::kFreeFinger);
    ASSERT_EQ(FPS_Input::buttonList().size(), 1u);
}

TEST_F(InputHubTest, CameraListFollowsRegistrations) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    ProbeButton& a = button("A", quad({0, 0, 0}), &cam);
    ProbeButton& b = button("B", quad({3, 0, 0}), &cam);
    EXPECT_EQ(FPS_Input::cameraList().size(), 1u);  // not listed twice
    a.setEnabled(false);
    EXPECT_EQ(FPS_Input::cameraList().size(), 1u);  // B still uses it
    b.setEnabled(false);
    EXPECT_TRUE(FPS_Input::cameraList().empty());
    EXPECT_TRUE(FPS_Input::buttonList().empty());
    FPS_Input::RemoveButton(&b.btnInfo);  // not registered: nothing happens

    // A record held when disabled keeps its finger; the end of that touch frees it.
    a.setEnabled(true);
    frame({touchAt(9, TouchPhase::Began, cam, {0, 0, 0})});
    a.setEnabled(false);
    a.setEnabled(true);
    EXPECT_EQ(a.btnInfo.fingerId, 9);
    EXPECT_EQ(frame({touch(9, TouchPhase::Ended)}), (Reports{"A up 9 (held by 1111)"}));
}

TEST_F(InputHubTest, DestroyingTheHubEmptiesTheListsAndASecondHubDoesNotRepeatReports) {
    shadeon::Camera& cam = guiCamera({0, 0, -10});
    button("A", quad({0, 0, 0}), &cam);
    shadeon::SceneObject& second = world.createObject("SecondHub");
    second.addComponent<FPS_Input>();

    EXPECT_EQ(frame({touchAt(1, TouchPhase::Began, cam, {0, 0, 0})}), (Reports{"A down 1 (held by 1111)"}));
    EXPECT_EQ(frame({touch(1, TouchPhase::Stationary)}), (Reports{"A hold 1 (held by 1)"}));

    world.destroyNow(second);
    EXPECT_TRUE(FPS_Input::buttonList().empty());
    EXPECT_TRUE(FPS_Input::cameraList().empty());
    EXPECT_EQ(frame({touch(1, TouchPhase::Stationary)}), Reports{});
}

// The control mode follows the platform, decided in the creation step; touches work in both.
TEST_F(InputHubTest, HubButtonsChooseComputerOrMobileControlByPlatform) {
    struct Case {
        shadeon::Platform platform;
        bool computer;
    };
    for (const Case c : {Case{shadeon::Platform::Desktop, true}, Case{shadeon::Platform::Android, false},
                         Case{shadeon::Platform::IPhone, false}}) {
        world.app().setPlatform(c.platform);
        shadeon::Camera& cam = guiCamera({0, 0, -10});
        ProbeButton& b = button("B", quad({0, 0, 0}), &cam);
        frame({});
        frame({});
        EXPECT_EQ(b.isComputerControlled(), c.computer) << shadeon::platformName(c.platform);
        EXPECT_EQ(b.computerFrames, c.computer ? 2 : 0) << shadeon::platformName(c.platform);
        EXPECT_EQ(FPS_Input::buttonList().back(), &b.btnInfo);
        world.destroyNow(b.object());
        EXPECT_TRUE(FPS_Input::buttonList().empty());
    }
}

}  // namespace
