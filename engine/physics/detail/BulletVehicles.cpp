// Wheel colliders: the wheels of each body stepped as one Bullet raycast vehicle.
//
// Bullet reads the numbers in its own right-handed way: with x as the axle it would roll towards
// -z. Our wheels roll towards +z, so Bullet is given -x as the axle; positive steering then turns
// towards +x and positive spin rolls forward, as the engine's yaw and pitch do.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/RayHit.h"
#include "physics/RigidBody.h"
#include "physics/WheelCollider.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/BulletMath.h"

namespace shadeon::detail {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kDegrees = 57.29578f;
constexpr float kMinRadius = 0.01f;
constexpr float kMaxSteer = 89.0f;
// Bullet caps each wheel's suspension force; ours is bounded by stiffness and damping only.
constexpr float kNoForceLimit = 1e30f;
// Below this speed the tyres hold the body against the pull of gravity. [Unit: m/s]
constexpr float kHoldSpeed = 0.2f;
// Spin kept per step by a wheel in the air.
constexpr float kAirSpin = 0.99f;
// The most of a motion of the body its dampers may take out in one step (see dampingReach): past
// 1 it overshoots and each step halves the overshoot; near 2, with the springs, it rocks for good.
constexpr float kMostReach = 1.5f;

// The ground rays of one vehicle's wheels: the backend's exact ray cast against every
// non-trigger collider that does not move with the vehicle's body, on the layers meeting it.
class WheelRays final : public btVehicleRaycaster {
public:
    WheelRays(BulletBackend& backend, const BodyEntry& body) : backend_(backend), body_(body) {}
    void setMask(unsigned mask) { mask_ = mask; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Vec3 dir = fromBt(to - from);
        const float length = dir.length();
        if (length < 1e-6f) return nullptr;
        dir /= length;
        QueryFilter filter;
        filter.mask = mask_;
        filter.triggers = false;
        filter.skipBody = &body_;
        RayHit hit;
        if (!backend_.rayCast(fromBt(from), dir, length, filter, &hit)) return nullptr;
        result.m_hitPointInWorld = toBt(hit.point);
        result.m_hitNormalInWorld = toBt(hit.normal);
        result.m_distFraction = hit.distance / length;
        // Bullet only tests the pointer; the ground always counts as fixed.
        return hit.collider;
    }

private:
    BulletBackend& backend_;
    const BodyEntry& body_;
    unsigned mask_ = 0xffffffffu;
};

float wrapTurn(float radians) {
    float r = std::fmod(radians, kTwoPi);
    if (r < 0) r += kTwoPi;
    return r >= kTwoPi ? 0.0f : r;
}

// The largest eigenvalue of the symmetric n x n matrix a (row-major), by cyclic Jacobi rotations.
float largestEigenvalue(std::vector<float> a, std::size_t n) {
    for (int sweep = 0; sweep < 30; ++sweep) {
        float off = 0;
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) off += a[p * n + q] * a[p * n + q];
        if (off < 1e-20f) break;
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) {
                const float apq = a[p * n + q];
                if (std::abs(apq) < 1e-30f) continue;
                const float theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
                const float t = (theta >= 0 ? 1.0f : -1.0f) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const float c = 1 / std::sqrt(t * t + 1);
                const float s = t * c;
                for (std::size_t k = 0; k < n; ++k) {
                    const float akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const float apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
            }
    }
    float most = 0;
    for (std::size_t i = 0; i < n; ++i) most = std::max(most, a[i * n + i]);
    return most;
}

// How much of the body's motion at the wheels their dampers would take out in one step, at the
// most (1 takes all of it): the largest eigenvalue of step * sqrt(C) J M^-1 J^T sqrt(C), where C
// holds the dampers (per unit of mass) and J the wheels' pushes, each along its suspension at its
// mount. The body's turning counts: a damper far from the centre of mass moves a light-turning
// body more than its mass alone says.
float dampingReach(const btRigidBody& r, const std::vector<btVector3>& mounts, const std::vector<btVector3>& dirs,
                   const std::vector<float>& damping, float seconds) {
    const std::size_t n = mounts.size();
    const float invMass = r.getInvMass();
    const btMatrix3x3& invInertia = r.getInvInertiaTensorWorld();
    std::vector<btVector3> turn(n);
    for (std::size_t i = 0; i < n; ++i) turn[i] = (mounts[i] - r.getCenterOfMassPosition()).cross(dirs[i]);
    std::vector<float> a(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const float coupling = invMass * dirs[i].dot(dirs[j]) + turn[i].dot(invInertia * turn[j]);
            // Bullet's dampers are per unit of mass.
            a[i * n + j] = seconds * std::sqrt(damping[i] * damping[j]) / invMass * coupling;
        }
    return largestEigenvalue(std::move(a), n);
}

}  // namespace

// ---- registration

void BulletBackend::addWheel(WheelCollider& wheel) {
    if (wheel.entry_) return;
    auto owned = std::make_unique<WheelEntry>(*this, wheel);
    owned->order = nextOrder_++;
    wheel.entry_ = owned.get();
    wheels_.push_back(std::move(owned));
    // It finds its body before the next step.
}

void BulletBackend::removeWheel(WheelEntry& e) {
    WheelCollider& wheel = *e.wheel;
    wheel.entry_ = nullptr;
    wheel.length_ = -1.0f;
    wheel.spinSpeed_ = 0.0f;
    wheel.grounded_ = false;
    wheel.load_ = 0.0f;
    if (e.body) vehiclesDirty_ = true;
    auto it = std::find_if(wheels_.begin(), wheels_.end(), [&](const auto& p) { return p.get() == &e; });
    wheels_.erase(it);
}

// ---- vehicles

void BulletBackend::dropVehicles() {
    for (auto& v : vehicles_) {
        dynamics_->removeAction(v->vehicle.get());
        btRigidBody& r = *v->body->rigid;
        // Without wheels the body may fall asleep again.
        if (!v->body->body->kinematic_ && r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    }
    vehicles_.clear();
}

void BulletBackend::dropVehicleOf(BodyEntry& b) {
    auto it = std::find_if(vehicles_.begin(), vehicles_.end(), [&](const auto& v) { return v->body == &b; });
    if (it != vehicles_.end()) {
        dynamics_->removeAction((*it)->vehicle.get());
        vehicles_.erase(it);
    }
    for (auto& w : wheels_)
        if (w->body == &b) {
            w->body = nullptr;
            vehiclesDirty_ = true;
        }
}

void BulletBackend::rebuildVehicles() {
    vehiclesDirty_ = false;
    dropVehicles();
    const btRaycastVehicle::btVehicleTuning tuning;
    for (auto& b : bodies_) {
        std::vector<WheelEntry*> wheels;
        for (auto& w : wheels_)
            if (w->body == b.get()) wheels.push_back(w.get());
        if (wheels.empty()) continue;
        auto v = std::make_unique<VehicleEntry>();
        v->body = b.get();
        v->wheels = std::move(wheels);
        v->rays = std::make_unique<WheelRays>(*this, *b);
        v->vehicle = std::make_unique<btRaycastVehicle>(tuning, b->rigid.get(), v->rays.get());
        v->vehicle->setCoordinateSystem(0, 1, 2);
        for (WheelEntry* w : v->wheels) {
            // Placed and tuned before every step.
            btWheelInfo& info = v->vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     0.0f, std::max(w->wheel->radius_, kMinRadius), tuning, false);
            info.m_raycastInfo.m_suspensionLength = w->wheel->suspensionLength();
            info.m_raycastInfo.m_isInContact = false;
        }
        dynamics_->addAction(v->vehicle.get());
        vehicles_.push_back(std::move(v));
    }
}

void BulletBackend::prepareVehicles(float seconds) {
    if (wheels_.empty() && vehicles_.empty()) return;
    for (auto& w : wheels_) {
        BodyEntry* body = findBody(*w->wheel);
        if (body && body->body->kinematic_) body = nullptr;
        if (body != w->body) {
            w->body = body;
            vehiclesDirty_ = true;
        }
        if (!body) {
            w->wheel->length_ = -1.0f;
            w->wheel->spinSpeed_ = 0.0f;
            w->wheel->grounded_ = false;
            w->wheel->load_ = 0.0f;
        }
    }
    if (vehiclesDirty_) rebuildVehicles();

    for (auto& v : vehicles_) {
        btRigidBody& r = *readyBody(*v->body);
        // A sleeping body would gather the suspension's pushes without moving.
        if (r.getActivationState() != DISABLE_DEACTIVATION) r.forceActivationState(DISABLE_DEACTIVATION);
        const int layer = v->body->body->object().layer();
        unsigned mask = 0;
        for (int other = 0; other < 32; ++other)
            if (layerPairAllowed(layer, other)) mask |= 1u << other;
        static_cast<WheelRays&>(*v->rays).setMask(mask);

        // Bullet scales suspension forces by the body's mass; ours are in newtons. Dampers
        // stronger than one step can take (mass / step shared by the wheels) would make the
        // body shake ever harder, so they count as that.
        const float perMass = r.getInvMass();
        const float maxDamping = 1.0f / (static_cast<float>(v->wheels.size()) * seconds);
        const btTransform toBody = r.getWorldTransform().inverse();
        std::vector<btVector3> mounts, dirs;
        std::vector<float> dampers;
        float brakeHold = 0, sideHold = 0;
        for (std::size_t i = 0; i < v->wheels.size(); ++i) {
            WheelEntry& e = *v->wheels[i];
            const WheelCollider& w = *e.wheel;
            btWheelInfo& info = v->vehicle->getWheelInfo(static_cast<int>(i));
            const Transform& t = w.transform();
            const Quat q = t.rotation();
            e.mountBefore = t.position();
            info.m_chassisConnectionPointCS = toBody * toBt(e.mountBefore);
            info.m_wheelDirectionCS = toBody.getBasis() * toBt(q * Vec3{0, -1, 0});
            info.m_wheelAxleCS = toBody.getBasis() * toBt(q * Vec3{-1, 0, 0});
            const float radius = std::max(w.radius_, kMinRadius);
            info.m_wheelsRadius = radius;
            info.m_suspensionRestLength1 = std::max(w.restLength_, 0.0f);
            info.m_maxSuspensionTravelCm = std::max(w.travel_, 0.0f) * 100.0f;
            info.m_suspensionStiffness = std::max(w.stiffness_, 0.0f) * perMass;
            info.m_wheelsDampingCompression = std::min(std::max(w.damping_, 0.0f) * perMass, maxDamping);
            mounts.push_back(toBt(e.mountBefore));
            dirs.push_back(toBt(q * Vec3{0, -1, 0}));
            dampers.push_back(info.m_wheelsDampingCompression);
            info.m_frictionSlip = std::max(w.friction_, 0.0f);
            info.m_maxSuspensionForce = kNoForceLimit;
            // The tyre grips up to friction times its load (the load of the last step): Bullet
            // bounds the forward force only while the wheel also slides sideways. Its brake is the
            // largest rolling impulse a step may take out.
            const float grip = info.m_frictionSlip * w.load_;
            const float brake = std::min(std::max(w.brakeTorque_, 0.0f) / radius, grip);
            info.m_brake = brake * seconds;
            info.m_engineForce = w.brakeTorque_ > 0 ? 0.0f : std::clamp(w.motorTorque_ / radius, -grip, grip);
            info.m_steering = std::clamp(w.steerAngle_, -kMaxSteer, kMaxSteer) / kDegrees;
            brakeHold += brake;
            sideHold += grip;
        }
        // The same holds for the body's rocking and pitching, which a wide, light-turning body
        // feels more than its mass: where the dampers would take out too much of such a motion
        // in a step, every damper gives as much less.
        const float reach = perMass > 0 ? dampingReach(r, mounts, dirs, dampers, seconds) : 0.0f;
        for (std::size_t i = 0; i < v->wheels.size(); ++i) {
            btWheelInfo& info = v->vehicle->getWheelInfo(static_cast<int>(i));
            if (reach > kMostReach) info.m_wheelsDampingCompression *= kMostReach / reach;
            info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
        }

        // Bullet's wheels push only after the step's motion, so a body standing on braked wheels
        // would creep down a slope by the pull of each step. At a standstill the brakes hold it
        // instead, before the step and within their grip: the step's velocity along the body is
        // taken out.
        if (perMass > 0 && brakeHold > 0 && r.getLinearVelocity().length2() < kHoldSpeed * kHoldSpeed) {
            const btVector3 forward = r.getWorldTransform().getBasis().getColumn(2);
            const btVector3 velocity = r.getLinearVelocity();
            const float coming = velocity.dot(forward) + r.getGravity().dot(forward) * seconds;
            const float most = brakeHold * seconds * perMass;
            r.setLinearVelocity(velocity - forward * std::clamp(coming, -most, most));
            for (int i = 0; i < v->vehicle->getNumWheels(); ++i) v->vehicle->getWheelInfo(i).m_brake = 0;
        }
        // Bullet's side grip takes out only a part of the sideways slide each step, so a body
        // standing across a slope would slide down it. At a standstill (counting the step's
        // pull, which takes back the last step's push of the suspension) the tyres hold it
        // sideways the same way, within their grip.
        const btVector3 coming = r.getLinearVelocity() + r.getGravity() * seconds;
        if (perMass > 0 && sideHold > 0 && coming.length2() < kHoldSpeed * kHoldSpeed) {
            const btVector3 side = r.getWorldTransform().getBasis().getColumn(0);
            const float sliding = coming.dot(side);
            const float most = sideHold * seconds * perMass;
            r.setLinearVelocity(r.getLinearVelocity() - side * std::clamp(sliding, -most, most));
        }
    }
}

void BulletBackend::finishVehicles(float seconds) {
    for (auto& v : vehicles_) {
        const btTransform& pose = v->body->rigid->getWorldTransform();
        for (std::size_t i = 0; i < v->wheels.size(); ++i) {
            WheelEntry& e = *v->wheels[i];
            WheelCollider& w = *e.wheel;
            const btWheelInfo& info = v->vehicle->getWheelInfo(static_cast<int>(i));
            w.length_ = info.m_raycastInfo.m_suspensionLength;
            w.grounded_ = info.m_raycastInfo.m_isInContact;
            w.load_ = w.grounded_ ? std::min(std::max(info.m_wheelsSuspensionForce, 0.0f), kNoForceLimit) : 0.0f;
            // A wheel on the ground turns with the ground its mount passed over this step; one
            // in the air slowly spins down.
            float turned = w.spinSpeed_ * kAirSpin * seconds;
            if (w.grounded_) {
                const btVector3 normal = info.m_raycastInfo.m_contactNormalWS;
                const btVector3 up = -(pose.getBasis() * info.m_wheelDirectionCS);
                const btVector3 axle = quatRotate(btQuaternion(up, info.m_steering), pose.getBasis() * info.m_wheelAxleCS);
                btVector3 rolling = normal.cross(axle);
                if (rolling.length2() > 1e-12f) {
                    rolling.normalize();
                    const btVector3 moved = pose * info.m_chassisConnectionPointCS - toBt(e.mountBefore);
                    turned = moved.dot(rolling) / info.m_wheelsRadius;
                }
            }
            w.spinSpeed_ = seconds > 0 ? turned / seconds : 0.0f;
            w.spin_ = wrapTurn(w.spin_ + turned);
        }
    }
}

}  // namespace shadeon::detail
