// Getting into the cart through the enter-vehicle button, driving it with the kit's movement
// input, and getting out.
#include "GarageFixture.h"
#include "input/FPS_Input.h"
#include "physics/CharacterController.h"
#include "player/FPS_Events.h"
#include "player/PlayerController.h"
#include "vehicles/Btn_EnterVehicle.h"

namespace vehicletest {
using namespace shadeon::game;
namespace {

using shadeon::Vec3;

class VehicleControlTest : public GarageTest {
protected:
    bool playerInPlay() const {
        return player->getComponent<shadeon::CharacterController>()->enabled() &&
               player->getComponent<PlayerController>()->enabled();
    }
};

TEST_F(VehicleControlTest, TheButtonTakesThePlayerInAndOut) {
    ASSERT_TRUE(playerInPlay());
    EXPECT_TRUE(motor->inputBrake);  // parked
    tapEnter();
    ASSERT_EQ(control->driver(), player);
    EXPECT_FALSE(player->getComponent<shadeon::CharacterController>()->enabled());
    EXPECT_FALSE(player->getComponent<PlayerController>()->enabled());
    const shadeon::Transform& seat = *cart->transform().find("Seat");
    EXPECT_NEAR((player->transform().position() - seat.position()).length(), 0, 1e-4f);

    // The seat carries the player along.
    FPS_Events::InputMovementVector({0, 0, 1});
    frames(60);
    EXPECT_GT(cartPosition().z, 3);
    EXPECT_NEAR((player->transform().position() - seat.position()).length(), 0, 1e-4f);
    EXPECT_TRUE(player->transform().rotation() == seat.rotation());

    // Out on the seat's left, upright, facing the cart's way, back in play; the cart parks.
    FPS_Events::InputMovementVector({0, 0, 0});
    frames(60);
    tapEnter();
    EXPECT_EQ(control->driver(), nullptr);
    EXPECT_TRUE(playerInPlay());
    const Vec3 out = player->transform().position();
    EXPECT_NEAR(out.x, seat.position().x - 1.6f, 1e-3f);
    EXPECT_NEAR(out.z, seat.position().z, 1e-3f);
    EXPECT_TRUE(player->transform().rotation() == shadeon::Quat::identity());
    EXPECT_TRUE(motor->inputBrake);
    EXPECT_EQ(motor->inputMoveDirection, Vec3::zero());
}

TEST_F(VehicleControlTest, OutOfReachTheButtonOnlyHoldsItsFinger) {
    player->transform().setPosition({-8, 1.08f, 2});
    frames(5);
    fingers.touch(7, shadeon::TouchPhase::Began, kEnterButton);
    frames(2);
    auto* button = world.find("TouchControls/EnterVehicle")->getComponent<shadeon::game::Btn_EnterVehicle>();
    EXPECT_NE(button->btnInfo.fingerId, FPS_Input::kFreeFinger);
    EXPECT_EQ(control->driver(), nullptr);
    EXPECT_TRUE(playerInPlay());
    fingers.touch(7, shadeon::TouchPhase::Ended, kEnterButton);
    frames(1);
    EXPECT_EQ(button->btnInfo.fingerId, FPS_Input::kFreeFinger);
}

TEST_F(VehicleControlTest, TheDriversInputDrivesSteersAndBrakes) {
    // Movement input before anyone drives leaves the cart parked.
    FPS_Events::InputMovementVector({0.5f, 0, 1});
    EXPECT_TRUE(motor->inputBrake);
    EXPECT_EQ(motor->inputMoveDirection, Vec3::zero());

    tapEnter();
    ASSERT_EQ(control->driver(), player);
    struct Case {
        const char* name;
        float speedBefore;  // driven up to this forward speed first (negative: backwards)
        Vec3 input;
        bool brake;
        float forward, steering;
    };
    const Case cases[] = {
        {"forward from standing", 0, {0, 0, 1}, false, 1, 0},
        {"steering only holds still", 0, {-0.5f, 0, 0}, true, 0, -0.5f},
        {"backward from standing reverses", 0, {0.25f, 0, -1}, false, -1, 0.25f},
        {"backward while rolling forward brakes", 3, {0, 0, -1}, true, 0, 0},
        {"forward while rolling backward brakes", -3, {0, 0, 0.6f}, true, 0, 0},
        {"past the top speed the drive is cut", 8.2f, {0, 0, 1}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart->getComponent<shadeon::RigidBody>()->setVelocity(cart->transform().forward() * c.speedBefore);
        FPS_Events::InputMovementVector(c.input);
        EXPECT_EQ(motor->inputBrake, c.brake);
        EXPECT_FLOAT_EQ(motor->inputMoveDirection.z, c.forward);
        EXPECT_FLOAT_EQ(motor->InputRotation(), c.steering);
    }
}

TEST_F(VehicleControlTest, ACartSwitchedOffOrDestroyedLetsItsDriverOut) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        tapEnter();
        ASSERT_EQ(control->driver(), player);
        if (destroy) {
            world.destroy(*cart);
        } else {
            cart->setActive(false);
        }
        frames(2);
        EXPECT_TRUE(player->activeInHierarchy());
        EXPECT_TRUE(playerInPlay());
        if (!destroy) {
            EXPECT_EQ(control->driver(), nullptr);
            cart->setActive(true);
            frames(2);
        }
    }
    EXPECT_EQ(world.find("Cart"), nullptr);
}

TEST_F(VehicleControlTest, ADriverDestroyedWhileDrivingLeavesTheCartFree) {
    const std::size_t listeners = FPS_Events::OnInputMovementVector.size();
    tapEnter();
    ASSERT_EQ(control->driver(), player);
    FPS_Events::InputMovementVector({0, 0, 1});
    ASSERT_FALSE(motor->inputBrake);
    world.destroy(*player);
    frames(2);
    EXPECT_EQ(control->driver(), nullptr);
    EXPECT_TRUE(motor->inputBrake);  // parked again
    EXPECT_EQ(motor->inputMoveDirection, Vec3::zero());
    // Its agent and view no longer listen; the cart still does.
    EXPECT_EQ(FPS_Events::OnInputMovementVector.size(), listeners - 2);
    tapEnter();  // no player: nothing happens
    EXPECT_EQ(control->driver(), nullptr);
}

TEST_F(VehicleControlTest, ASceneEndingWithTheDriverInLeavesNothingBehind) {
    const std::size_t listeners = FPS_Events::OnInputMovementVector.size();  // a fresh garage's
    tapEnter();
    ASSERT_EQ(control->driver(), player);
    ASSERT_TRUE(world.scenes().loadSceneNow("garage"));
    frames(2);
    // The new scene's cart, player agent and view listen to the hub; nothing of the old scene
    // does, though the cart let its driver out (and switched its agent on) as it ended.
    EXPECT_EQ(FPS_Events::OnInputMovementVector.size(), listeners);
    cart = world.find("Cart");
    player = world.find("Player");
    control = cart->getComponent<shadeon::game::M_VehicleControl>();
    frames(40);
    tapEnter();
    EXPECT_EQ(control->driver(), player);
}

TEST_F(VehicleControlTest, LeavingNeedsRoomForThePlayer) {
    tapEnter();
    ASSERT_EQ(control->driver(), player);
    // Walls at both sides of the seat: nowhere to get out, the player stays in.
    const Vec3 seat = cart->transform().find("Seat")->position();
    for (float side : {-1.6f, 1.6f}) {
        shadeon::SceneObject& wall = world.createObject("Wall");
        wall.transform().setPosition(seat + Vec3{side, 0, 0});
        wall.addComponent<shadeon::BoxCollider>().setSize({0.4f, 4, 3});
    }
    frames(1);
    EXPECT_FALSE(control->Leave());
    EXPECT_EQ(control->driver(), player);
    // An exit point with room is used first.
    shadeon::SceneObject& exit = world.createObject("Exit");
    exit.transform().setPosition(seat + Vec3{0, 0, -3});
    control->exitPoint = &exit.transform();
    EXPECT_TRUE(control->Leave());
    EXPECT_NEAR((player->transform().position() - (seat + Vec3{0, 0, -3})).length(), 0, 1e-4f);
    EXPECT_TRUE(playerInPlay());
}

}  // namespace
}  // namespace vehicletest
