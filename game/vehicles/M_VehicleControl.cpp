/*
 * Seats a player in a vehicle, turns movement input into motor input, and sets the player down
 * again. EnterOrLeave chooses between Leave on the vehicle already driven and Enter on the nearest
 * free one. In between, `driver_` says who sits inside, `switchedOff_` what must be switched on
 * again, and `driving_` lets the late frame notice a driver that vanished. Whichever way a drive
 * ends, park() leaves the motors without input.
 */
#include "vehicles/M_VehicleControl.h"

#include <algorithm>
#include <cmath>

#include "core/World.h"
#include "physics/CharacterController.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "player/FPS_Events.h"
#include "vehicles/M_FloatingVehicleMotor.h"
#include "vehicles/M_VehicleMotor.h"

namespace shadeon::game {

namespace {
// Below this the driver gives no forward input: a wheeled vehicle holds still.
constexpr float kNoInput = 0.1f;
// Faster than this against the input, a wheeled vehicle brakes instead of reversing. [Unit: m/s]
constexpr float kRolling = 0.5f;
// How far to the side of the seat the driver gets out. [Unit: m]
constexpr float kSideStep = 1.6f;
}  // namespace

Transform& M_VehicleControl::seatTransform() const {
    Transform* s = seat;
    return s ? *s : transform();
}

void M_VehicleControl::onEnable() { FPS_Events::OnInputMovementVector.add(this, &M_VehicleControl::InputMovementVector); }

void M_VehicleControl::onStart() {
    // A driver may have got in before the start; parking then would wipe out its input.
    if (!driver_) park();
}

void M_VehicleControl::onDisable() {
    FPS_Events::OnInputMovementVector.remove(this, &M_VehicleControl::InputMovementVector);
    // Forced, because the vehicle cannot keep its driver once it is off, even when no spot has
    // room.
    Leave(true);
}

void M_VehicleControl::park() {
    if (auto* motor = object().getComponent<M_VehicleMotor>()) {
        motor->inputMoveDirection = Vec3::zero();
        motor->InputRotation(0);
        motor->inputBrake = true;
    }
    if (auto* floating = object().getComponent<M_FloatingVehicleMotor>()) floating->inputMoveDirection = Vec3::zero();
}

void M_VehicleControl::placeDriver() const {
    SceneObject* d = driver_;
    if (!d) return;
    const Transform& s = seatTransform();
    d->transform().setPositionAndRotation(s.position(), s.rotation());
}

bool M_VehicleControl::Enter(SceneObject& player) {
    // The last test keeps a vehicle from becoming its own driver, which would switch off this
    // component as well.
    if (driver_ || !player.activeInHierarchy() || !isActiveAndEnabled() || &player == &object()) return false;
    switchedOff_.clear();
    for (const auto& c : player.components()) {
        const bool takesPart = dynamic_cast<CharacterController*>(c.get()) || dynamic_cast<Behaviour*>(c.get());
        // Parts that were already off are not recorded, so leaving does not switch them on by
        // mistake.
        if (!takesPart || !c->enabled()) continue;
        switchedOff_.emplace_back(c.get());
        c->setEnabled(false);
    }
    driver_ = &player;
    driving_ = true;
    // Seated at once, without waiting for the next late frame.
    placeDriver();
    return true;
}

bool M_VehicleControl::driverFitsAt(Vec3 position) const {
    const SceneObject* d = driver_;
    PhysicsWorld* physics = world().tryService<PhysicsWorld>();
    if (!d || !physics) return true;
    const CharacterController* capsule = d->getComponent<CharacterController>();
    if (!capsule) return !physics->checkSphere(position, 0.1f, PhysicsWorld::kDefaultRaycastLayers, TriggerHits::Ignore);
    // Distance from the capsule's centre to the centre of each end sphere: height 2 and radius 0.5
    // give 0.5. A capsule no taller than its two radii gives 0 and is tested as a sphere.
    const float half = std::max(capsule->height() * 0.5f - capsule->radius(), 0.0f);
    const Vec3 centre = position + capsule->center();
    return !physics->checkCapsule(centre - Vec3{0, half, 0}, centre + Vec3{0, half, 0}, capsule->radius(),
                                  PhysicsWorld::kDefaultRaycastLayers, TriggerHits::Ignore);
}

bool M_VehicleControl::Leave(bool force) {
    SceneObject* d = driver_;
    if (!d) return false;
    const Transform& s = seatTransform();
    std::vector<Vec3> spots;
    if (Transform* e = exitPoint) spots.push_back(e->position());
    const Vec3 side = s.right() * kSideStep;
    spots.push_back(s.position() - side);
    spots.push_back(s.position() + side);
    // The order of `spots` is the order of preference, as the search stops at the first one that
    // fits. Without a fit, an unforced call returns with the driver still seated, and a forced one
    // uses the first spot regardless.
    const auto fits = std::find_if(spots.begin(), spots.end(), [&](Vec3 p) { return driverFitsAt(p); });
    if (fits == spots.end() && !force) return false;
    const Vec3 spot = fits == spots.end() ? spots.front() : *fits;

    // Upright, facing where the seat faces.
    Vec3 ahead = s.forward();
    ahead.y = 0;
    // A seat pointing straight up or down has no heading left once y is cleared, and a zero vector
    // cannot be normalized, so the driver then gets the identity rotation.
    const Quat facing = ahead.length() > 1e-4f ? Quat::lookRotation(ahead.normalized()) : Quat::identity();
    // Moved before its parts are switched on, so the character controller comes back at the new
    // place and not on the seat.
    d->transform().setPositionAndRotation(spot, facing);
    driver_ = nullptr;
    driving_ = false;
    // A driver that is ending itself stays as it is: switched on, its parts would outlive it.
    if (!d->isDestroyPending())
        for (const Ref<Component>& c : switchedOff_)
            if (Component* live = c.get()) live->setEnabled(true);
    switchedOff_.clear();
    park();
    return true;
}

void M_VehicleControl::onLateFrame() {
    // `driver_` reads as null once its object is gone, while `driving_` stays set until Leave or
    // this branch clears it; the mismatch is the sign of a lost driver.
    if (driving_ && !driver_) {
        // The driver went away without getting out.
        driving_ = false;
        switchedOff_.clear();
        park();
    }
    placeDriver();
}

void M_VehicleControl::InputMovementVector(Vec3 movement) {
    if (!driver_) return;
    // Passed on as it is: the floating motor itself replaces NaN and shortens vectors longer than
    // 1.
    if (auto* floating = object().getComponent<M_FloatingVehicleMotor>()) floating->inputMoveDirection = movement;
    auto* motor = object().getComponent<M_VehicleMotor>();
    if (!motor) return;
    const float forward = std::isnan(movement.z) ? 0.0f : std::clamp(movement.z, -1.0f, 1.0f);
    float speed = 0;
    // Signed speed along the vehicle's own forward axis, negative when rolling backwards. Without
    // a rigid body it stays 0, so neither the braking against the motion nor the speed limit
    // applies.
    if (const RigidBody* body = object().getComponent<RigidBody>()) speed = Vec3::dot(body->velocity(), transform().forward());
    // Rolling forward at 3 m/s with input -1 brakes; once the speed has dropped to 0.5 or less,
    // the same input drives backwards.
    const bool against = (speed > kRolling && forward < -kNoInput) || (speed < -kRolling && forward > kNoInput);
    motor->inputBrake = std::abs(forward) < kNoInput || against;
    // Holds in both directions: at 9 m/s with a top speed of 8, input 1 is cut to 0 without
    // braking, so the vehicle coasts. Input against the motion is left to the brake.
    const bool tooFast = std::abs(speed) > topSpeed && speed * forward > 0;
    motor->inputMoveDirection = {movement.x, 0, motor->inputBrake || tooFast ? 0.0f : forward};
    motor->InputRotation(movement.x);
}

M_VehicleControl* M_VehicleControl::drivenBy(World& world, const SceneObject& player) {
    for (M_VehicleControl* c : world.findComponents<M_VehicleControl>())
        if (c->driver() == &player) return c;
    return nullptr;
}

// Measures from each vehicle's seat against that vehicle's own reach. With reach 3 for all and
// seats at 2.5, 1.8 and 4 m, the second replaces the first and the third is skipped; at equal
// distance the one found first stays.
M_VehicleControl* M_VehicleControl::nearestFree(World& world, Vec3 position) {
    M_VehicleControl* best = nullptr;
    float bestDistance = 0;
    for (M_VehicleControl* c : world.findComponents<M_VehicleControl>()) {
        if (!c->isActiveAndEnabled() || c->driver()) continue;
        const float distance = (c->seatTransform().position() - position).length();
        if (distance > c->reach || (best && distance >= bestDistance)) continue;
        best = c;
        bestDistance = distance;
    }
    return best;
}

bool M_VehicleControl::EnterOrLeave(World& world) {
    SceneObject* player = world.findByTag("Player");
    if (!player) return false;
    // Checked first, so a player who is driving does not change straight into another vehicle,
    // even when Leave finds no room and returns false.
    if (M_VehicleControl* driven = drivenBy(world, *player)) return driven->Leave();
    if (M_VehicleControl* free = nearestFree(world, player->transform().position())) return free->Enter(*player);
    return false;
}

}  // namespace shadeon::game
