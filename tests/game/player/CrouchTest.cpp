// Crouching: easing of the camera holder and the controller height, and standing up only where
// the head room is free.
#include <functional>
#include <vector>

#include "PlayerLevelFixture.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "player/M_CrouchControl.h"
#include "player/O_CrouchControl.h"

using namespace shadeon::game;

namespace playertest {
namespace {

using namespace shadeon;

class CrouchTest : public PlayerLevelTest {
protected:
    O_CrouchControl crouchFor(CharacterController& cc) {
        O_CrouchControl c;
        c.playerObj = &cc.transform();
        c.mainObj = cc.transform().find("Camera");
        c.contr = &cc;
        return c;
    }
};

TEST_F(CrouchTest, BothFormsEaseHolderAndHeightAlike) {
    struct Case {
        float speed;
        std::vector<float> heights;  // the controller height after each step
    };
    // w = 3t^2 - 2t^3: 0.5 closes half the gap per step, 0.25 closes 0.15625 of it.
    const Case cases[] = {
        {0.5f, {1.5f, 1.25f, 1.125f}},
        {0.25f, {1.84375f, 1.7119141f, 1.6006775f}},
        {1, {1, 1, 1}},
        {3, {1, 1}},
        {0, {2, 2}},
        {-1, {2, 2}},
    };
    for (const Case& c : cases)
        for (const bool component : {false, true}) {
            CharacterController& cc = player({0, 0, 0});
            Transform& holder = *cc.transform().find("Camera");
            const float startY = cc.transform().position().y;
            O_CrouchControl plain = crouchFor(cc);
            M_CrouchControl* comp = nullptr;
            std::function<void()> step;
            if (component) {
                comp = &cc.object().addComponent<M_CrouchControl>();
                comp->playerObj = &cc.transform();
                comp->mainObj = &holder;
                comp->contr = &cc;
                comp->speed = c.speed;
                comp->ChangeVariables(0, 1);
                step = [this] { world.step(1.0 / 60.0); };
            } else {
                plain.speed = c.speed;
                plain.SwitchCrouch();
                ASSERT_TRUE(plain.isCrouching);
                step = [&plain] { plain.UpdateCrouch(); };
            }
            for (std::size_t i = 0; i < c.heights.size(); ++i) {
                step();
                const float h = c.heights[i];
                const char* form = component ? "M_CrouchControl" : "O_CrouchControl";
                EXPECT_NEAR(cc.height(), h, 1e-5f) << form << " speed " << c.speed << " step " << i;
                // The capsule shrinks about its centre: the object moves by half the change.
                EXPECT_NEAR(cc.transform().position().y, startY - (2 - h) / 2, 1e-5f) << form << " speed " << c.speed;
                // The holder eases from 0.5 to 0 in the same proportion as the height from 2 to 1.
                EXPECT_NEAR(holder.localPosition().y, (h - 1) * 0.5f, 1e-5f) << form << " speed " << c.speed;
            }
            world.destroyNow(cc.object());
        }
}

TEST_F(CrouchTest, HolderAtItsTargetKeepsItsPlaceWhileTheHeightEases) {
    CharacterController& cc = player({0, 0, 0});
    Transform& holder = *cc.transform().find("Camera");
    O_CrouchControl c = crouchFor(cc);
    holder.setLocalPosition({0.3f, 0.5f, 0.2f});
    c.ChangeVariables(0.5f, 1);
    c.UpdateCrouch();
    EXPECT_EQ(holder.localPosition(), (Vec3{0.3f, 0.5f, 0.2f}));
    EXPECT_FLOAT_EQ(cc.height(), 1.5f);
    // Once its height has to change, its x and z go to 0.
    c.ChangeVariables(0, 1);
    c.UpdateCrouch();
    EXPECT_EQ(holder.localPosition(), (Vec3{0, 0.25f, 0}));
}

TEST_F(CrouchTest, HeightsAtOrBelowZeroOrBelowTheCapsCannotSinkThePlayer) {
    struct Case {
        float target;
        float height;  // the controller's height field afterwards
        float moved;   // how far the object moved
    };
    const Case cases[] = {
        {0, 0, 0},        // no shift at a height of 0 ...
        {-1, 0, 0},       // ... or below (the controller keeps 0)
        {0.6f, 0.6f, -0.5f},  // below the two caps the capsule stays 1 m: it moves only by that
        {1, 1, -0.5f},
    };
    for (const Case& c : cases) {
        CharacterController& cc = player({0, 0, 0});
        const float y0 = cc.transform().position().y;
        O_CrouchControl crouch = crouchFor(cc);
        crouch.speed = 1;
        crouch.ChangeVariables(0.5f, c.target);
        for (int i = 0; i < 3; ++i) crouch.UpdateCrouch();
        EXPECT_FLOAT_EQ(cc.height(), c.height) << c.target;
        EXPECT_NEAR(cc.transform().position().y - y0, c.moved, 1e-6f) << c.target;
        world.destroyNow(cc.object());
    }
}

TEST_F(CrouchTest, StandingUpNeedsFreeHeadRoomCrouchingDoesNot) {
    struct Case {
        const char* above;
        std::function<void(CrouchTest&)> build;
        bool standsUp;
    };
    const Case cases[] = {
        {"nothing", [](CrouchTest&) {}, true},
        {"beam underside at 1.5 m", [](CrouchTest& t) { t.box("Beam", {0, 1.75f, 0}, {4, 0.5f, 4}); }, false},
        {"beam underside at 2.0 m", [](CrouchTest& t) { t.box("Beam", {0, 2.25f, 0}, {4, 0.5f, 4}); }, false},
        {"beam underside at 2.2 m", [](CrouchTest& t) { t.box("Beam", {0, 2.45f, 0}, {4, 0.5f, 4}); }, true},
        {"beam beside the player", [](CrouchTest& t) { t.box("Beam", {1.6f, 1.75f, 0}, {2, 0.5f, 4}); }, true},
        // A trigger volume blocks nothing.
        {"trigger volume at 1.5 m",
         [](CrouchTest& t) { t.box("Zone", {0, 2.5f, 0}, {4, 2, 4}).setTrigger(true); }, true},
    };
    for (const Case& c : cases) {
        floor();
        CharacterController& cc = player({0, 0, 0});
        const float standingY = cc.transform().position().y;
        O_CrouchControl crouch = crouchFor(cc);
        crouch.speed = 1;
        c.build(*this);
        crouch.SwitchCrouch();  // crouching down is always allowed
        EXPECT_TRUE(crouch.isCrouching) << c.above;
        crouch.UpdateCrouch();
        ASSERT_FLOAT_EQ(cc.height(), 1) << c.above;

        crouch.SwitchCrouch();
        EXPECT_EQ(!crouch.isCrouching, c.standsUp) << c.above;
        crouch.UpdateCrouch();
        EXPECT_FLOAT_EQ(cc.height(), c.standsUp ? 2 : 1) << c.above;
        EXPECT_FLOAT_EQ(cc.transform().find("Camera")->localPosition().y, c.standsUp ? 0.5f : 0) << c.above;
        EXPECT_NEAR(cc.transform().position().y, c.standsUp ? standingY : standingY - 0.5f, 1e-5f) << c.above;
        for (const char* name : {"Floor", "Player", "Beam", "Zone"})
            if (SceneObject* o = world.find(name)) world.destroyNow(*o);
    }
}

}  // namespace
}  // namespace playertest
