/*
 * Routes each agent command to the NavSystem while system_ is set; otherwise the command only
 * changes the agent's own fields or its transform.
 */
#include "nav/NavAgent.h"

#include "core/SceneObject.h"
#include "core/World.h"
#include "nav/NavSystem.h"
#include "physics/Collider.h"

namespace shadeon {

void NavAgent::onEnable() {
    for (Collider* c : object().getComponents<Collider>()) c->setMovingParty(true);
    if (NavSystem* nav = world().tryService<NavSystem>()) nav->addAgent(*this);
}

void NavAgent::onDisable() {
    for (Collider* c : object().getComponents<Collider>()) c->setMovingParty(false);
    if (system_) system_->removeAgent(*this);
}

void NavAgent::setDestination(const Vec3& target) {
    // Compares with the point as requested, not the clamped destination_, so repeating a target
    // off the mesh still returns early. The squared limit of 1e-8 ignores changes under 0.1 mm.
    if (hasDestination_ && (target - requested_).lengthSquared() < 1e-8f) return;
    if (system_) {
        system_->requestDestination(*this, target);
    } else {
        requested_ = destination_ = target;
        hasDestination_ = true;
        arrived_ = false;
    }
}

Vec3 NavAgent::destination() const {
    if (hasDestination_) return destination_;
    // Takes off the offset that warp adds: an origin at y = 1.5 with baseOffset 0.5 gives y = 1.
    return transform().position() - Vec3{0, baseOffset, 0};
}

bool NavAgent::hasPath() const { return hasPath_; }
float NavAgent::remainingDistance() const { return hasDestination_ ? remaining_ : 0; }
Vec3 NavAgent::velocity() const { return velocity_; }

void NavAgent::warp(const Vec3& position) {
    if (system_) {
        system_->warpAgent(*this, position);
    } else {
        transform().setPosition(position + Vec3{0, baseOffset, 0});
    }
}

void NavAgent::setStopped(bool stopped) {
    if (stopped_ == stopped) return;
    if (system_) {
        system_->stopAgent(*this, stopped);
    } else {
        stopped_ = stopped;
    }
}

}  // namespace shadeon
