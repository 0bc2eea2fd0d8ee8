#include "nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "core/DescribedValues.h"
#include "nav/NavAgent.h"
#include "nav/NavDoorLeaves.h"
#include "nav/NavMesh.h"
#include "nav/detail/Doorways.h"
#include "nav/detail/NavCrowd.h"
#include "nav/detail/SceneGeometry.h"

namespace shadeon {

namespace {
// An agent closer than this to its destination has arrived, whatever its stopping distance.
constexpr float kArrivalTolerance = 0.05f;
// An agent whose path's end is in sight but that has gone on (slower than kStallSpeed of its top
// speed) without coming kStallProgress nearer for kStallTime is as near as it can get: a wall
// closer than its radius or other agents keep it off the end. Within kStallReach radii of the
// end it has arrived.
constexpr float kStallSpeed = 0.25f;    // [Unit: of its speed]
constexpr float kStallProgress = 0.01f; // [Unit: m]
constexpr float kStallTime = 1.0f;      // [Unit: s]
constexpr float kYieldTime = 0.3f;      // [Unit: s] stalled this long, it stops giving way
constexpr float kStallReach = 5.0f;     // [Unit: agent radii]
constexpr int kFirstCapacity = 64;
}  // namespace

NavSystem::NavSystem(World& world) : world_(world), preparation_(std::make_shared<detail::NavPreparation>(world.app())) {
    world.provide<NavSystem>(this);
    world.addSubsystem(this);
    world.scenes().addPreparationStep(preparation_);
    loadedListener_ = world.scenes().addLoadedListener([this](const std::string&) { tieDoorways(); });
    // Agents enabled before the system existed join now.
    for (NavAgent* a : world.findComponents<NavAgent>())
        if (a->isActiveAndEnabled()) addAgent(*a);
}

NavSystem::~NavSystem() {
    world_.scenes().removePreparationStep(preparation_.get());
    world_.scenes().removeLoadedListener(loadedListener_);
    world_.removeSubsystem(this);
    if (world_.tryService<NavSystem>() == this) world_.provide<NavSystem>(nullptr);
    for (NavAgent* a : agents_) {
        a->system_ = nullptr;
        a->slot_ = -1;
        a->hasPath_ = false;
    }
}

void NavSystem::buildMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    setMesh(NavMesh::build(geometry, settings));
}

void NavSystem::setMesh(std::shared_ptr<NavMesh> mesh) {
    crowd_.reset();
    // Off the mesh until placed on the new one: no path, no motion.
    for (NavAgent* a : agents_) {
        a->slot_ = -1;
        a->hasPath_ = false;
        a->pending_ = false;
        a->velocity_ = {};
    }
    mesh_ = std::move(mesh);
    doors_.assign(mesh_ ? static_cast<std::size_t>(mesh_->doorwayCount()) : 0, DoorLink{});
    if (mesh_) rebuildCrowd();
}

// ---- doorways

int NavSystem::doorwayCount() const { return mesh_ ? mesh_->doorwayCount() : 0; }
bool NavSystem::doorwayOpen(int doorway) const { return mesh_ && mesh_->doorwayOpen(doorway); }

bool NavSystem::doorwayFollowsLeaf(int doorway) const {
    return doorway >= 0 && static_cast<std::size_t>(doorway) < doors_.size() && doors_[static_cast<std::size_t>(doorway)].tied;
}

void NavSystem::setDoorwayOpen(int doorway, bool open) {
    if (!mesh_ || doorway < 0 || doorway >= mesh_->doorwayCount() || mesh_->doorwayOpen(doorway) == open) return;
    mesh_->setDoorwayOpen(doorway, open);  // a tied leaf decides again once it moves
    if (open) replanShortPaths();
}

// Ties each doorway to its leaf: an active object of the leaf's name at the leaf's place (as
// the mesh was built) that carries a door-leaf component; each object serves one doorway.
void NavSystem::tieDoorways() {
    if (!mesh_ || doors_.empty()) return;
    const std::vector<const ClassInfo*> classes = doorLeafClasses();
    std::vector<SceneObject*> leaves;
    world_.forEachObject([&](SceneObject& o) {
        for (const auto& c : o.components())
            for (const ClassInfo* cls : classes)
                if (describedClassIs(&c->classInfo(), *cls)) {
                    leaves.push_back(&o);
                    return true;
                }
        return true;
    });
    for (std::size_t d = 0; d < doors_.size(); ++d) {
        const NavGeometry::DoorLeaf& built = mesh_->doorLeaf(static_cast<int>(d));
        const Vec3 at = built.leafToWorld.multiplyPoint3x4({0, 0, 0});
        for (SceneObject*& o : leaves) {
            if (!o || o->name() != built.name || Vec3::distance(o->transform().position(), at) > 1e-3f) continue;
            doors_[d] = {o, true, false, {}};
            o = nullptr;
            break;
        }
    }
    followDoorways();
}

void NavSystem::followDoorways() {
    bool opened = false;
    const float radius = mesh_->settings().agentRadius;
    for (std::size_t d = 0; d < doors_.size(); ++d) {
        DoorLink& link = doors_[d];
        if (!link.tied) continue;
        SceneObject* leaf = link.leaf.get();
        bool open = true;
        if (leaf && leaf->activeInHierarchy()) {
            const Mat4 pose = leaf->transform().localToWorld();
            if (link.seen && std::equal(std::begin(pose.m), std::end(pose.m), std::begin(link.pose.m))) continue;
            link.seen = true;
            link.pose = pose;
            open = !detail::leafCloses(mesh_->doorLeaf(static_cast<int>(d)), pose, radius);
        } else {
            link.seen = false;
        }
        if (mesh_->doorwayOpen(static_cast<int>(d)) == open) continue;
        mesh_->setDoorwayOpen(static_cast<int>(d), open);
        opened = opened || open;
    }
    if (opened) replanShortPaths();
}

// After a doorway opened: every agent whose path stops short of its destination (or that has
// come to a halt short of it) looks for its path again. Paths that reach their destinations
// keep their way; a doorway that closes needs no search here, since an agent checks the path
// ahead of it every update and looks again when the path is cut.
void NavSystem::replanShortPaths() {
    if (!crowd_) return;
    for (NavAgent* a : agents_) {
        if (a->slot_ < 0 || !a->hasDestination_ || a->stopped_ || a->pending_) continue;
        if (!a->arrived_ && crowd_->target(a->slot_) != detail::NavCrowd::Target::Failed &&
            (crowd_->target(a->slot_) != detail::NavCrowd::Target::Valid || crowd_->reachesTarget(a->slot_)))
            continue;
        dtPolyRef ref = 0;
        Vec3 onMesh;
        if (!crowd_->mesh().nearest(a->requested_, ref, onMesh)) continue;
        if (a->arrived_ && Vec3::distance(onMesh, a->destination_) <= std::max(a->stoppingDistance, kArrivalTolerance) + 0.1f)
            continue;  // it is where it was sent
        a->arrived_ = false;
        a->destination_ = onMesh;
        crowd_->request(a->slot_, ref, onMesh);
    }
}

std::vector<Vec3> NavSystem::findPath(const Vec3& from, const Vec3& to) const {
    return mesh_ ? mesh_->findPath(from, to) : std::vector<Vec3>{};
}

bool NavSystem::nearestPoint(const Vec3& p, Vec3& out) const { return mesh_ && mesh_->nearestPoint(p, out); }

// ---- agents

void NavSystem::rebuildCrowd() {
    float maxRadius = 0.5f;
    for (NavAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
    int capacity = kFirstCapacity;
    while (capacity < static_cast<int>(agents_.size()) * 2) capacity *= 2;
    crowd_.reset();
    for (NavAgent* a : agents_) a->slot_ = -1;
    crowd_ = std::make_unique<detail::NavCrowd>(mesh_->data(), capacity, maxRadius);
    for (NavAgent* a : agents_) placeAgent(*a, a->transform().position() - Vec3{0, a->baseOffset, 0});
}

void NavSystem::addAgent(NavAgent& agent) {
    if (agent.system_ == this) return;
    agent.system_ = this;
    agent.slot_ = -1;
    agents_.push_back(&agent);
    if (!crowd_) return;
    if (agent.radius > crowd_->maxRadius() || static_cast<int>(agents_.size()) > crowd_->capacity()) {
        rebuildCrowd();
        return;
    }
    placeAgent(agent, agent.transform().position() - Vec3{0, agent.baseOffset, 0});
}

void NavSystem::removeAgent(NavAgent& agent) {
    if (crowd_ && agent.slot_ >= 0) crowd_->remove(agent.slot_);
    agent.slot_ = -1;
    agent.system_ = nullptr;
    agent.hasPath_ = false;
    agent.pending_ = false;
    agent.velocity_ = {};
    if (auto it = std::find(agents_.begin(), agents_.end(), &agent); it != agents_.end()) {
        *it = agents_.back();
        agents_.pop_back();
    }
}

void NavSystem::placeAgent(NavAgent& agent, Vec3 position) {
    agent.hasPath_ = false;
    agent.pending_ = false;
    Vec3 onMesh;
    dtPolyRef ref = 0;
    if (!crowd_ || !crowd_->mesh().nearest(position, ref, onMesh)) return;
    agent.slot_ = crowd_->add(onMesh, agent);
    if (agent.slot_ < 0) return;
    agent.transform().setPosition(onMesh + Vec3{0, agent.baseOffset, 0});
    if (agent.hasDestination_ && !agent.arrived_) sendDestination(agent);
}

void NavSystem::requestDestination(NavAgent& agent, Vec3 target) {
    agent.requested_ = target;
    agent.hasDestination_ = true;
    agent.arrived_ = false;
    agent.nearest_ = std::numeric_limits<float>::max();
    agent.stalled_ = 0;
    agent.pushing_ = false;
    if (agent.slot_ < 0) {
        if (!nearestPoint(target, agent.destination_)) agent.destination_ = target;
        return;
    }
    sendDestination(agent);
}

void NavSystem::sendDestination(NavAgent& agent) {
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!crowd_->mesh().nearest(agent.requested_, ref, onMesh)) return;
    agent.destination_ = onMesh;
    if (agent.stopped_) return;
    switch (crowd_->target(agent.slot_)) {
        case detail::NavCrowd::Target::InFlight:
            // The search under way goes on; the new end is applied once it is done.
            agent.pending_ = true;
            return;
        case detail::NavCrowd::Target::Valid:
            if (crowd_->moveTarget(agent.slot_, ref, onMesh)) {
                agent.pending_ = false;
                return;
            }
            break;
        default: break;
    }
    agent.pending_ = false;
    crowd_->request(agent.slot_, ref, onMesh);
}

void NavSystem::warpAgent(NavAgent& agent, Vec3 position) {
    if (agent.slot_ >= 0) crowd_->remove(agent.slot_);
    agent.slot_ = -1;
    agent.velocity_ = {};
    placeAgent(agent, position);
    if (agent.slot_ < 0) agent.transform().setPosition(position + Vec3{0, agent.baseOffset, 0});
}

void NavSystem::stopAgent(NavAgent& agent, bool stopped) {
    agent.stopped_ = stopped;
    if (agent.slot_ < 0) return;
    if (stopped) {
        crowd_->clearTarget(agent.slot_);
        agent.pending_ = false;
        agent.hasPath_ = false;
    } else if (agent.hasDestination_ && !agent.arrived_) {
        sendDestination(agent);
    }
}

void NavSystem::afterFrameStep(World& world) {
    if (!crowd_) return;
    followDoorways();
    const float dt = world.time().frameTime();
    if (dt <= 0) return;
    for (NavAgent* a : agents_) {
        if (a->slot_ < 0) continue;
        // Brake in time to halt at the stopping distance: no faster than what the acceleration
        // can take away over the distance left.
        float speed = a->speed;
        if (a->hasPath_ && a->acceleration > 0) {
            const float left = std::max(0.0f, a->remaining_ - std::max(0.0f, a->stoppingDistance));
            speed = std::min(speed, std::sqrt(2 * a->acceleration * left) + 0.1f);
        }
        // An agent held up near its end by others stops giving way and walks on, only pushed
        // aside on contact, so two headed for nearly the same spot do not wait for each other.
        crowd_->syncParams(a->slot_, *a, speed, !a->pushing_);
    }
    crowd_->update(dt);
    // Moving objects runs no scripts, so the list of agents cannot change in this loop.
    for (NavAgent* a : agents_) {
        if (a->slot_ < 0) continue;
        if (a->pending_ && crowd_->target(a->slot_) != detail::NavCrowd::Target::InFlight) sendDestination(*a);
        readBack(*a, dt);
    }
}

void NavSystem::readBack(NavAgent& a, float dt) {
    const int slot = a.slot_;
    const Vec3 at = crowd_->position(slot);
    a.velocity_ = crowd_->velocity(slot);
    Transform& t = a.transform();
    const Vec3 objectAt = at + Vec3{0, a.baseOffset, 0};
    const float moved = Vec3::distance(t.position(), objectAt);
    if (t.position() != objectAt) t.setPosition(objectAt);

    // Turn the yaw towards the motion, at most angularSpeed.
    const float flat = a.velocity_.x * a.velocity_.x + a.velocity_.z * a.velocity_.z;
    if (flat > 1e-4f && a.angularSpeed > 0) {
        const Quat rotation = t.rotation();
        const Vec3 f = rotation * Vec3::forward();
        const float degrees = 180.0f / std::numbers::pi_v<float>;
        const float current = std::atan2(f.x, f.z) * degrees;
        const float wanted = std::atan2(a.velocity_.x, a.velocity_.z) * degrees;
        float turn = std::remainder(wanted - current, 360.0f);
        const float most = a.angularSpeed * dt;
        turn = std::clamp(turn, -most, most);
        if (std::abs(turn) > 1e-4f) t.setRotation(Quat::euler(0, turn, 0) * rotation);
    }

    if (!a.hasDestination_) {
        a.hasPath_ = false;
        a.remaining_ = 0;
        return;
    }
    const auto target = crowd_->target(slot);
    if (a.arrived_ || a.stopped_ || target != detail::NavCrowd::Target::Valid) {
        // A search under way (a first one, or the crowd looking again near the end of a path
        // that stops short) still counts as having a path.
        a.hasPath_ = !a.arrived_ && !a.stopped_ && (target == detail::NavCrowd::Target::InFlight || a.pending_);
        a.remaining_ = Vec3::distance(at, a.destination_);
        return;
    }
    a.destination_ = crowd_->pathEnd(slot);
    bool reachesEnd = false;
    a.remaining_ = crowd_->remaining(slot, reachesEnd);
    a.hasPath_ = true;
    bool arrived = reachesEnd && a.remaining_ <= std::max(a.stoppingDistance, kArrivalTolerance);
    if (!arrived && reachesEnd && a.remaining_ <= kStallReach * a.radius + a.stoppingDistance) {
        if (a.remaining_ < a.nearest_ - kStallProgress || moved > kStallSpeed * a.speed * dt) {
            a.nearest_ = std::min(a.nearest_, a.remaining_);
            a.stalled_ = 0;
        } else {
            a.stalled_ += dt;
            if (a.stalled_ >= kYieldTime) a.pushing_ = true;
            arrived = a.stalled_ >= kStallTime;
        }
    } else {
        a.nearest_ = a.remaining_;
        a.stalled_ = 0;
        a.pushing_ = false;
    }
    if (arrived) {
        a.arrived_ = true;
        a.hasPath_ = false;
        a.stalled_ = 0;
        a.pushing_ = false;
        crowd_->clearTarget(slot);
    }
}

}  // namespace shadeon
