/*
 * Splits walking between two clocks: onFrame() collects the jump press, and onFixedStep() does the
 * probing, turning and velocity changes. The shared jump flag carries a press from one to the
 * other. Movement is worked out in the body's local space, where y is its own up, so it also works
 * under tilted gravity.
 */
#include "input/PlayerMovement.h"

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

namespace shadeon::game {

using namespace shadeon;

void PlayerMovement::onStart() {
    if (RigidBody* body = object().getComponent<RigidBody>()) {
        body->setFreezeRotation(true);
        // onFixedStep() adds Gravity itself; the engine's own gravity would come on top.
        body->setUseGravity(false);
    }
}

// Latched, because a frame can pass without a physics step and the press would be lost.
void PlayerMovement::onFrame() { jump = jump || world().service<Input>().buttonDown("Jump"); }

void PlayerMovement::onFixedStep() {
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) return;
    Transform& t = transform();
    const Vec3 down = Gravity.normalized();
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    const bool grounded = physics && physics->rayCast(t.position(), down, GroundHeight);

    // Without a gravity there is no "up" to stand along: the body keeps its rotation.
    if (down != Vec3::zero()) {
        // Crossing gravity with the body's right axis gives a level forward, so standing up keeps
        // the heading.
        const Quat upright = Quat::lookRotation(Vec3::cross(Gravity, t.right()), -Gravity);
        t.setRotation(Quat::lerp(t.rotation(), upright, RotationRate));
    }

    const Input& input = world().service<Input>();
    // Built from the view's right axis, so looking up or down does not slow the walk.
    Vec3 forward = Vec3::cross(t.up(), -Vec3(LookTransform ? LookTransform->right() : t.right())).normalized();
    Vec3 right = Vec3::cross(t.up(), LookTransform ? LookTransform->forward() : t.forward()).normalized();
    const Vec3 wanted = (forward * input.axis("Vertical") + right * input.axis("Horizontal")) * Velocity;

    const Vec3 local = t.inverseTransformDirection(body->velocity());
    Vec3 change = t.inverseTransformDirection(wanted) - local;
    // From rest to 8 m/s takes about 8 steps with a GroundControl of 1.
    change = Vec3::clampLength(change, grounded ? GroundControl : AirControl);
    // Subtracting the current vertical speed makes the jump start at JumpVelocity: at -0.5 the
    // change is 5.5. Otherwise vertical speed is left to gravity.
    change.y = jump && grounded ? JumpVelocity - local.y : 0;

    body->changeVelocity(t.transformDirection(change));
    body->addForce(Gravity * body->mass());
    // Cleared even when not grounded, so a press in mid-air is dropped, not saved for the landing.
    jump = false;
}

}  // namespace shadeon::game
