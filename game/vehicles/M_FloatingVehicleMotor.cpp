/*
 * Sums up one acceleration per fixed step, from the input and, with ground in reach, from a damped
 * spring and the opposite of gravity, then applies it as a single force.
 */
#include "vehicles/M_FloatingVehicleMotor.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "physics/PhysicsWorld.h"
#include "physics/RayHit.h"
#include "physics/RigidBody.h"

namespace shadeon::game {

void M_FloatingVehicleMotor::onFixedStep() {
    hovering_ = false;
    RigidBody* body = object().getComponent<RigidBody>();
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    if (!body || !physics || !body->isActiveAndEnabled()) return;

    Vec3 input = inputMoveDirection;
    const float length = input.length();
    // A NaN part makes the length NaN too, and would otherwise reach the body through the force.
    if (std::isnan(length)) input = Vec3::zero();
    else if (length > 1) input /= length;
    Vec3 acceleration = transform().rotation() * input * std::max(thrust, 0.0f);

    const float height = std::max(hoverHeight, 0.01f);
    RayHit ground;
    if (physics->rayCast(transform().position(), Vec3{0, -1, 0}, ground, height * 2, PhysicsWorld::kDefaultRaycastLayers,
                         TriggerHits::Ignore)) {
        hovering_ = true;
        const float below = height - ground.distance;
        // At hover height 1 with the ground 0.8 m away, `below` is 0.2 and the spring gives 40 *
        // 0.2 = 8 m/s^2 upward; sinking at 0.5 m/s adds 5. Above the hover height `below` is
        // negative and pulls the body down.
        acceleration.y += hoverStiffness * below - hoverDamping * body->velocity().y;
        if (body->useGravity()) acceleration -= physics->gravity();
    }
    // Scaled by the mass, so the same settings move light and heavy vehicles alike.
    body->addForce(acceleration * body->mass());
}

}  // namespace shadeon::game
