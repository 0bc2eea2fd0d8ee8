// The playground's on-screen controls: where their touch zones lie on screens of several shapes,
// and touches on them moving, turning, crouching and speeding up the player of the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonRig.h"
#include "StandardWorld.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Btn_Crouch.h"
#include "input/InputBackend.h"
#include "input/InputSystem.h"
#include "input/RawInput.h"
#include "physics/Physics.h"
#include "player/PlayerController.h"
#include "render/Camera.h"
#include "render/Screen.h"

using namespace shadeon::game;

namespace {

using shadeon::Touch;
using shadeon::TouchPhase;
using shadeon::Vec2;
using shadeon::Vec3;

using Device = inputtest::TouchDevice;

class PlaygroundControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        standard.inputSystem().setBackend(&device);
        ASSERT_TRUE(world.scenes().loadSceneNow("playground"));
        frame();
        ASSERT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
        gui = world.find("TouchControls/GuiCamera")->getComponent<shadeon::Camera>();
        player = world.findComponent<PlayerController>();
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override { shadeon::resetStaticState(); }

    void resize(int w, int h) {
        device.width = w;
        device.height = h;
        screen.setSize(w, h);
    }
    // The runner's world on the game's scenes, on a phone, with the input configuration empty.
    static shadeon::app::StandardWorldSettings phone() {
        shadeon::app::StandardWorldSettings s;
        s.contentDir = SHADEON_SOURCE_DIR;
        s.inputConfig = shadeon::InputConfig{};
        s.platform = shadeon::Platform::Android;
        return s;
    }
    // The control whose zone a touch at viewport point (fx, fy) lands on, or "" for none.
    std::string controlAt(float fx, float fy) {
        const Vec3 px{fx * static_cast<float>(screen.width()), fy * static_cast<float>(screen.height()), 0};
        shadeon::RayHit hit;
        if (!physics.rayCast(gui->screenPointToRay(px), hit, gui->farClip)) return "";
        return hit.transform->object().name();
    }
    Vec2 screenPoint(const std::string& control) const {
        const Vec3 p = gui->worldToScreenPoint(world.find("TouchControls/" + control)->transform().position());
        return {p.x, p.y};
    }
    static Touch touch(int finger, TouchPhase phase, Vec2 at, Vec2 delta = {}) {
        Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = at;
        t.deltaPosition = delta;
        return t;
    }
    void frame(std::vector<Touch> touches = {}) {
        device.touches = std::move(touches);
        world.step(1.0 / 60.0);
    }
    // Holds the d-pad pushed `dy` px up from where the finger landed for `seconds`, with `extra`
    // touches held as well, then lifts every finger.
    void walk(float dy, float seconds, std::vector<Touch> extra = {}) {
        const Vec2 pad = screenPoint("DPad");
        std::vector<Touch> down{touch(0, TouchPhase::Began, pad)};
        for (Touch t : extra) down.push_back(t);
        frame(down);
        const int n = static_cast<int>(seconds * 60);
        for (int i = 0; i < n; ++i) {
            std::vector<Touch> held{touch(0, i == 0 ? TouchPhase::Moved : TouchPhase::Stationary, {pad.x, pad.y + dy})};
            for (Touch t : extra) held.push_back(touch(t.fingerId, TouchPhase::Stationary, t.position));
            frame(held);
        }
        std::vector<Touch> up{touch(0, TouchPhase::Ended, {pad.x, pad.y + dy})};
        for (Touch t : extra) up.push_back(touch(t.fingerId, TouchPhase::Ended, t.position));
        frame(up);
        for (int i = 0; i < 30; ++i) frame();
    }
    void tap(const std::string& control) {
        const Vec2 p = screenPoint(control);
        frame({touch(2, TouchPhase::Began, p)});
        frame({touch(2, TouchPhase::Ended, p)});
    }
    Vec3 playerAt() const { return player->transform().position(); }

    shadeon::app::StandardWorld standard{phone()};
    shadeon::World& world = standard.world();
    shadeon::PhysicsWorld& physics = standard.physics();
    shadeon::Screen& screen = standard.screen();
    Device device;
    shadeon::Camera* gui = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(PlaygroundControlsTest, ZonesCoverTheirScreenAreasOnWideAndNarrowScreens) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{960, 640}, std::pair{1280, 720}}) {
        resize(w, h);
        frame();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The d-pad: the lower left, x < 30 %, y < 45 %.
        for (float fx : {0.01f, 0.15f, 0.29f})
            for (float fy : {0.01f, 0.2f, 0.44f}) EXPECT_EQ(controlAt(fx, fy), "DPad") << fx << "," << fy;
        // The look area: the upper right, x > 50 %, y > 40 %.
        for (float fx : {0.51f, 0.75f, 0.99f})
            for (float fy : {0.41f, 0.7f, 0.99f}) EXPECT_EQ(controlAt(fx, fy), "LookArea") << fx << "," << fy;
        // The action buttons: lower right, on screen and outside the look area.
        for (const char* b : {"Jump", "Crouch", "Sprint", "Door"}) {
            const Vec2 p = screenPoint(b);
            EXPECT_GT(p.x, 0.5f * w) << b;
            EXPECT_LT(p.x, 1.0f * w) << b;
            EXPECT_LT(p.y, 0.4f * h) << b;
            EXPECT_EQ(controlAt(p.x / w, p.y / h), b);
        }
    }
}

TEST_F(PlaygroundControlsTest, PadLookCrouchAndSprintDriveThePlayer) {
    // Half the pad radius forward: a quarter of the walking speed along +z.
    const Vec3 start = playerAt();
    walk(50, 1);
    const Vec3 walked = playerAt();
    EXPECT_NEAR(walked.x, start.x, 1e-3f);
    EXPECT_GT(walked.z - start.z, 1.5f);
    EXPECT_LT(walked.z - start.z, 3.5f);

    // Swiping 540 px (of 1920) on the look area turns the body a quarter turn, to face +x
    // along the open strip in front of the lanes.
    const Vec2 look = screenPoint("LookArea");
    frame({touch(1, TouchPhase::Began, look)});
    frame({touch(1, TouchPhase::Moved, {look.x + 540, look.y}, {540, 0})});
    frame({touch(1, TouchPhase::Ended, {look.x + 540, look.y})});
    EXPECT_NEAR(player->transform().euler().y, 90, 1e-2f);

    // Crouched, the same push moves slower than standing; sprinting moves faster.
    auto distance = [&](auto&& how) {
        const Vec3 a = playerAt();
        how();
        return (playerAt() - a).length();
    };
    const float standing = distance([&] { walk(100, 1); });
    tap("Crouch");
    const auto* crouch = world.find("TouchControls/Crouch")->getComponent<Btn_Crouch>();
    ASSERT_TRUE(crouch->crouchControl.isCrouching);
    const float crouched = distance([&] { walk(100, 1); });
    tap("Crouch");
    ASSERT_FALSE(crouch->crouchControl.isCrouching);
    const float sprinting = distance([&] { walk(100, 1, {touch(3, TouchPhase::Began, screenPoint("Sprint"))}); });
    EXPECT_LT(crouched, 0.6f * standing);
    EXPECT_GT(sprinting, 1.3f * standing);
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

}  // namespace
