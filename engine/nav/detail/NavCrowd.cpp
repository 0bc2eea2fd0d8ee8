#include "nav/detail/NavCrowd.h"

#include <algorithm>
#include <stdexcept>

#include "nav/NavAgent.h"

namespace shadeon::detail {

namespace {
// Walls are kept off by the mesh itself (it ends an agent radius from them); the velocity
// sampling that avoids obstacles is for other agents only, so it runs just for agents that had
// neighbours in the last update. Sampling against mesh edges alone makes agents hover short of
// destinations near a wall.
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                       DT_CROWD_SEPARATION;
// A destination that moved at most this far keeps its path, which only has its end moved;
// farther moves search anew. [Unit: m]
constexpr float kMoveTargetReach = 1.0f;
// Polygons a moved end may cross.
constexpr int kMoveTargetPolys = 16;
// The polygons a crowd agent's path holds (dtCrowd gives each corridor room for 256).
constexpr int kCorridorPolys = 256;
}

NavCrowd::NavCrowd(NavMeshData& mesh, int capacity, float maxRadius)
    : mesh_(mesh), crowd_(dtAllocCrowd()), capacity_(capacity), maxRadius_(maxRadius) {
    if (!crowd_ || !crowd_->init(capacity, maxRadius, mesh.mesh)) {
        dtFreeCrowd(crowd_);
        throw std::runtime_error("navigation agents: out of memory");
    }
    // A light avoidance set-up: good enough for ghosts in corridors, cheap for many agents.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    dtQueryFilter* filter = crowd_->getEditableFilter(0);
    filter->setIncludeFlags(kWalkableFlag);
    filter->setExcludeFlags(0);
    applied_.resize(static_cast<std::size_t>(capacity));
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

dtCrowdAgentParams NavCrowd::paramsOf(const NavAgent& a, float speed, Applied& applied, bool avoid) {
    applied = {speed, a.acceleration, a.radius, a.height, avoid};
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, speed);
    p.collisionQueryRange = p.radius * 8;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = kUpdateFlags | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

int NavCrowd::add(Vec3 position, const NavAgent& agent) {
    Applied applied;
    const dtCrowdAgentParams p = paramsOf(agent, agent.speed, applied, false);
    const int slot = crowd_->addAgent(xyz(position), &p);
    if (slot >= 0) applied_[static_cast<std::size_t>(slot)] = applied;
    return slot;
}

void NavCrowd::remove(int slot) { crowd_->removeAgent(slot); }

void NavCrowd::syncParams(int slot, const NavAgent& a, float speed) {
    const Applied& was = applied_[static_cast<std::size_t>(slot)];
    const bool avoid = crowd_->getAgent(slot)->nneis > 0;
    if (was.speed == speed && was.acceleration == a.acceleration && was.radius == a.radius && was.height == a.height &&
        was.avoid == avoid)
        return;
    const dtCrowdAgentParams p = paramsOf(a, speed, applied_[static_cast<std::size_t>(slot)], avoid);
    crowd_->updateAgentParameters(slot, &p);
}

NavCrowd::Target NavCrowd::target(int slot) const {
    switch (crowd_->getAgent(slot)->targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_VELOCITY: return Target::None;
        case DT_CROWDAGENT_TARGET_FAILED: return Target::Failed;
        case DT_CROWDAGENT_TARGET_VALID: return Target::Valid;
        default: return Target::InFlight;
    }
}

void NavCrowd::request(int slot, dtPolyRef ref, Vec3 position) { crowd_->requestMoveTarget(slot, ref, xyz(position)); }

bool NavCrowd::moveTarget(int slot, dtPolyRef ref, Vec3 position) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    const int npath = ag->corridor.getPathCount();
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || npath == 0 || !ref) return false;
    const Vec3 was = toVec3(ag->targetPos);
    const float ax = was.x - position.x, az = was.z - position.z;
    if (ax * ax + az * az > kMoveTargetReach * kMoveTargetReach) return false;
    // Walk from the end of the path to the new point first and change nothing unless that gets
    // there in full: a walk cut short (by a wall or by the list of polygons it may visit) would
    // leave a path that ends somewhere between the old destination and the new one.
    dtPolyRef visited[kMoveTargetPolys];
    int nvisited = 0;
    float reached[3];
    const dtStatus status = mesh_.query->moveAlongSurface(ag->corridor.getLastPoly(), ag->corridor.getTarget(),
                                                          xyz(position), crowd_->getFilter(0), reached, visited,
                                                          &nvisited, kMoveTargetPolys);
    if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || nvisited == 0 ||
        visited[nvisited - 1] != ref)
        return false;
    // The walk keeps no height: compare across the ground.
    const float dx = reached[0] - position.x, dz = reached[2] - position.z;
    if (dx * dx + dz * dz > 1e-4f) return false;
    dtPolyRef path[kCorridorPolys];
    if (npath + nvisited >= kCorridorPolys) return false;
    std::copy_n(ag->corridor.getPath(), npath, path);
    const int merged = dtMergeCorridorEndMoved(path, npath, kCorridorPolys, visited, nvisited);
    ag->corridor.setCorridor(xyz(position), path, merged);
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, xyz(position));
    return true;
}

void NavCrowd::clearTarget(int slot) { crowd_->resetMoveTarget(slot); }

void NavCrowd::update(float dt) { crowd_->update(dt, nullptr); }

Vec3 NavCrowd::position(int slot) const { return toVec3(crowd_->getAgent(slot)->npos); }
Vec3 NavCrowd::velocity(int slot) const { return toVec3(crowd_->getAgent(slot)->vel); }
Vec3 NavCrowd::pathEnd(int slot) const { return toVec3(crowd_->getAgent(slot)->corridor.getTarget()); }

float NavCrowd::remaining(int slot, bool& cornersReachEnd) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    Vec3 at = toVec3(ag->npos);
    float total = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = toVec3(&ag->cornerVerts[i * 3]);
        total += Vec3::distance(at, c);
        at = c;
    }
    cornersReachEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->ncorners == 0 || !cornersReachEnd) total += Vec3::distance(at, pathEnd(slot));
    return total;
}

}  // namespace shadeon::detail
