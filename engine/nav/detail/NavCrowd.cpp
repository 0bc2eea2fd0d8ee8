#include "nav/detail/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "nav/NavAgent.h"

namespace shadeon::detail {

namespace {
// A destination that moved at most this far keeps its path, which only has its end moved;
// farther moves search anew. [Unit: m]
constexpr float kMoveTargetReach = 1.0f;
// Polygons a moved end may cross.
constexpr int kMoveTargetPolys = 16;
// The polygons an agent's path holds.
constexpr int kCorridorPolys = 256;
// Search nodes of the crowd's own query (local searches only) and of the path queue.
constexpr int kQueryNodes = 512;
constexpr int kPathQueueNodes = 4096;
// Search iterations the path queue spends per update, and requests it takes per update (those
// waiting longest first).
constexpr int kPathQueueIterations = 100;
constexpr int kPathQueueRequests = 8;
// A new destination first gets a quick search of this many iterations, which often finds the
// whole path; otherwise what it found is followed while the path queue looks further.
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickSearchPolys = 32;
// The polygons of a path ahead that must stay valid, and the wait before a path that ends short
// of the destination is searched again. [Unit: s]
constexpr int kCheckLookahead = 10;
constexpr float kReplanDelay = 1.0f;
// How often an agent's path gets a local topology pass (one agent per update). [Unit: s]
constexpr float kTopologyInterval = 0.5f;
// Standing off: an agent that wants at least kStandoffMinSpeed but moves at less than
// kStandoffSpeedShare of it is held up; two held up for kStandoffWait settle who gives way,
// which lasts kStandoffYield. [Unit: m/s, -, s, s]
constexpr float kStandoffMinSpeed = 0.2f;
constexpr float kStandoffSpeedShare = 0.25f;
constexpr float kStandoffWait = 1.0f;
constexpr float kStandoffYield = 4.0f;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;
// A light avoidance set-up: good enough for ghosts in corridors, cheap for many agents.
VelocitySampler::Params avoidance() {
    VelocitySampler::Params p;
    p.divs = 5;
    p.rings = 2;
    p.depth = 1;
    return p;
}

// Points the agent at its next corner, bending towards the one after so it cuts turns.
void smoothSteerDirection(const float* pos, const float* corners, int ncorners, float* dir) {
    if (!ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &corners[0];
    const float* p1 = &corners[std::min(1, ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, pos);
    dtVsub(dir1, p1, pos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}
}  // namespace

NavCrowd::NavCrowd(NavMeshData& mesh, int capacity, float maxRadius)
    : mesh_(mesh),
      capacity_(capacity),
      maxRadius_(maxRadius),
      sampler_(avoidance()),
      pathResult_(kCorridorPolys),
      // Cells half as wide as the query range of the widest agent: a query spans 4 to 5 of them.
      grid_(capacity, xyz(mesh.boundsMin), xyz(mesh.boundsMax), maxRadius * 2, maxRadius * 2),
      active_(static_cast<std::size_t>(capacity)),
      walking_(static_cast<std::size_t>(capacity)),
      pos_(static_cast<std::size_t>(capacity)),
      vel_(static_cast<std::size_t>(capacity)),
      dvel_(static_cast<std::size_t>(capacity)),
      nvel_(static_cast<std::size_t>(capacity)),
      disp_(static_cast<std::size_t>(capacity)),
      desiredSpeed_(static_cast<std::size_t>(capacity)),
      wantedSpeed_(static_cast<std::size_t>(capacity)),
      standoffs_(static_cast<std::size_t>(capacity)),
      params_(static_cast<std::size_t>(capacity)),
      applied_(static_cast<std::size_t>(capacity)),
      targets_(static_cast<std::size_t>(capacity)),
      corners_(static_cast<std::size_t>(capacity)),
      neighbours_(static_cast<std::size_t>(capacity)),
      corridors_(new dtPathCorridor[static_cast<std::size_t>(capacity)]),
      boundaries_(new dtLocalBoundary[static_cast<std::size_t>(capacity)]) {
    dtVset(placementExtents_, maxRadius * 2.0f, maxRadius * 1.5f, maxRadius * 2.0f);
    filter_.setIncludeFlags(kWalkableFlag);
    filter_.setExcludeFlags(kDoorClosedFlag);
    slots_.reserve(static_cast<std::size_t>(capacity));
    bool ok = true;
    for (int i = 0; i < capacity && ok; ++i) ok = corridors_[static_cast<std::size_t>(i)].init(kCorridorPolys);
    query_ = dtAllocNavMeshQuery();
    ok = ok && query_ && dtStatusSucceed(query_->init(mesh.mesh, kQueryNodes)) &&
         pathQueue_.init(kCorridorPolys, kPathQueueNodes, mesh.mesh);
    if (!ok) {
        dtFreeNavMeshQuery(query_);
        throw std::runtime_error("navigation agents: out of memory");
    }
}

NavCrowd::~NavCrowd() { dtFreeNavMeshQuery(query_); }

// Walls are kept off by the mesh itself (it ends an agent radius from them); the velocity
// sampling that avoids obstacles is for other agents only, so it runs just for agents that had
// neighbours in the last update. Sampling against mesh edges alone makes agents hover short of
// destinations near a wall.
NavCrowd::Params NavCrowd::paramsOf(const NavAgent& a, float speed, Applied& applied, bool avoid) {
    applied = {speed, a.acceleration, a.radius, a.height, avoid};
    Params p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, speed);
    p.collisionQueryRange = p.radius * 8;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.avoid = avoid;
    return p;
}

int NavCrowd::add(Vec3 position, const NavAgent& agent) {
    const auto it = std::find(active_.begin(), active_.end(), 0);
    if (it == active_.end()) return -1;
    const int slot = static_cast<int>(it - active_.begin());
    const std::size_t i = static_cast<std::size_t>(slot);
    params_[i] = paramsOf(agent, agent.speed, applied_[i], false);
    float nearest[3];
    dtVcopy(nearest, xyz(position));
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(xyz(position), placementExtents_, &filter_, &ref, nearest))) {
        dtVcopy(nearest, xyz(position));
        ref = 0;
    }
    corridors_[i].reset(ref, nearest);
    boundaries_[i].reset();
    targets_[i] = TargetData{};
    neighbours_[i].count = 0;
    corners_[i].count = 0;
    dvel_[i] = nvel_[i] = vel_[i] = disp_[i] = F3{};
    dtVcopy(pos_[i].data(), nearest);
    desiredSpeed_[i] = wantedSpeed_[i] = 0;
    standoffs_[i] = Standoff{};
    walking_[i] = ref != 0;
    active_[i] = 1;
    return slot;
}

void NavCrowd::remove(int slot) {
    active_[static_cast<std::size_t>(slot)] = 0;
    // Whoever gave way to it no longer needs to (the slot may go to a newcomer).
    for (Standoff& s : standoffs_)
        if (s.yieldsTo == slot) s = Standoff{};
}

void NavCrowd::syncParams(int slot, const NavAgent& a, float speed, bool avoid) {
    const std::size_t i = static_cast<std::size_t>(slot);
    const Applied& was = applied_[i];
    avoid = avoid && neighbours_[i].count > 0;
    if (was.speed == speed && was.acceleration == a.acceleration && was.radius == a.radius && was.height == a.height &&
        was.avoid == avoid)
        return;
    params_[i] = paramsOf(a, speed, applied_[i], avoid);
}

NavCrowd::Target NavCrowd::target(int slot) const {
    switch (targets_[static_cast<std::size_t>(slot)].state) {
        case Goal::None: return Target::None;
        case Goal::Failed: return Target::Failed;
        case Goal::Valid: return Target::Valid;
        default: return Target::InFlight;
    }
}

void NavCrowd::request(int slot, dtPolyRef ref, Vec3 position) {
    if (!ref) return;
    TargetData& t = targets_[static_cast<std::size_t>(slot)];
    t.ref = ref;
    dtVcopy(t.pos.data(), xyz(position));
    t.queued = DT_PATHQ_INVALID;
    t.replan = false;
    t.state = Goal::Requesting;
}

void NavCrowd::requestReplan(int slot) {
    TargetData& t = targets_[static_cast<std::size_t>(slot)];
    t.queued = DT_PATHQ_INVALID;
    t.replan = true;
    t.state = t.ref ? Goal::Requesting : Goal::Failed;
}

bool NavCrowd::moveTarget(int slot, dtPolyRef ref, Vec3 position) {
    const std::size_t i = static_cast<std::size_t>(slot);
    TargetData& t = targets_[i];
    dtPathCorridor& corridor = corridors_[i];
    const int npath = corridor.getPathCount();
    if (t.state != Goal::Valid || npath == 0 || !ref) return false;
    const float ax = t.pos[0] - position.x, az = t.pos[2] - position.z;
    if (ax * ax + az * az > kMoveTargetReach * kMoveTargetReach) return false;
    // Walk from the end of the path to the new point first and change nothing unless that gets
    // there in full: a walk cut short (by a wall or by the list of polygons it may visit) would
    // leave a path that ends somewhere between the old destination and the new one.
    dtPolyRef visited[kMoveTargetPolys];
    int nvisited = 0;
    float reached[3];
    const dtStatus status = mesh_.query->moveAlongSurface(corridor.getLastPoly(), corridor.getTarget(), xyz(position),
                                                          &filter_, reached, visited, &nvisited, kMoveTargetPolys);
    if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || nvisited == 0 ||
        visited[nvisited - 1] != ref)
        return false;
    // The walk keeps no height: compare across the ground.
    const float dx = reached[0] - position.x, dz = reached[2] - position.z;
    if (dx * dx + dz * dz > 1e-4f) return false;
    if (npath + nvisited >= kCorridorPolys) return false;
    dtPolyRef* path = pathResult_.data();
    std::copy_n(corridor.getPath(), npath, path);
    const int merged = dtMergeCorridorEndMoved(path, npath, kCorridorPolys, visited, nvisited);
    corridor.setCorridor(xyz(position), path, merged);
    t.ref = ref;
    dtVcopy(t.pos.data(), xyz(position));
    return true;
}

bool NavCrowd::reachesTarget(int slot) const {
    const std::size_t i = static_cast<std::size_t>(slot);
    const TargetData& t = targets_[i];
    return t.state == Goal::Valid && corridors_[i].getPathCount() > 0 && corridors_[i].getLastPoly() == t.ref;
}

void NavCrowd::clearTarget(int slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    targets_[i].ref = 0;
    targets_[i].pos = F3{};
    targets_[i].queued = DT_PATHQ_INVALID;
    targets_[i].replan = false;
    targets_[i].state = Goal::None;
    dvel_[i] = F3{};
}

Vec3 NavCrowd::position(int slot) const { return toVec3(pos_[static_cast<std::size_t>(slot)].data()); }
Vec3 NavCrowd::velocity(int slot) const { return toVec3(vel_[static_cast<std::size_t>(slot)].data()); }
Vec3 NavCrowd::pathEnd(int slot) const { return toVec3(corridors_[static_cast<std::size_t>(slot)].getTarget()); }

float NavCrowd::remaining(int slot, bool& cornersReachEnd) const {
    const Corners& c = corners_[static_cast<std::size_t>(slot)];
    Vec3 at = position(slot);
    float total = 0;
    for (int i = 0; i < c.count; ++i) {
        const Vec3 corner = toVec3(&c.verts[i * 3]);
        total += Vec3::distance(at, corner);
        at = corner;
    }
    cornersReachEnd = c.count == 0 || (c.flags[c.count - 1] & DT_STRAIGHTPATH_END);
    if (c.count == 0 || !cornersReachEnd) total += Vec3::distance(at, pathEnd(slot));
    return total;
}

// ---- the update, step by step

void NavCrowd::update(float dt) {
    slots_.clear();
    for (int i = 0; i < capacity_; ++i)
        if (active_[static_cast<std::size_t>(i)]) slots_.push_back(i);
    checkPathValidity(dt);
    updateMoveRequests();
    updateTopology(dt);
    findNeighbours();
    findCorners();
    // Our meshes have no off-mesh links, so no agent ever leaves the surface.
    steer();
    planVelocities();
    integrate(dt);
    settleStandoffs(dt);
    resolveCollisions();
    moveAlongMesh();
}

// Puts agents whose polygon went away back on the mesh, re-finds lost destinations, and asks
// for a new path when the one ahead is no longer valid or ends short of the destination.
void NavCrowd::checkPathValidity(float dt) {
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (!walking_[i]) continue;
        TargetData& t = targets_[i];
        dtPathCorridor& corridor = corridors_[i];
        t.replanTime += dt;
        bool replan = false;
        float agentPos[3];
        dtPolyRef agentRef = corridor.getFirstPoly();
        dtVcopy(agentPos, pos_[i].data());
        if (!query_->isValidPolyRef(agentRef, &filter_)) {
            float nearest[3];
            dtVcopy(nearest, agentPos);
            agentRef = 0;
            query_->findNearestPoly(pos_[i].data(), placementExtents_, &filter_, &agentRef, nearest);
            dtVcopy(agentPos, nearest);
            if (!agentRef) {
                corridor.reset(0, agentPos);
                boundaries_[i].reset();
                walking_[i] = 0;
                continue;
            }
            corridor.fixPathStart(agentRef, agentPos);
            boundaries_[i].reset();
            dtVcopy(pos_[i].data(), agentPos);
            replan = true;
        }
        if (t.state == Goal::None) continue;
        if (t.state != Goal::Failed) {
            if (!query_->isValidPolyRef(t.ref, &filter_)) {
                float nearest[3];
                dtVcopy(nearest, t.pos.data());
                t.ref = 0;
                query_->findNearestPoly(t.pos.data(), placementExtents_, &filter_, &t.ref, nearest);
                dtVcopy(t.pos.data(), nearest);
                replan = true;
            }
            if (!t.ref) {
                corridor.reset(agentRef, agentPos);
                t.state = Goal::None;
            }
        }
        if (!corridor.isValid(kCheckLookahead, query_, &filter_)) replan = true;
        if (t.state == Goal::Valid && t.replanTime > kReplanDelay && corridor.getPathCount() < kCheckLookahead &&
            corridor.getLastPoly() != t.ref)
            replan = true;
        if (replan && t.state != Goal::None) requestReplan(slot);
    }
}

// New destinations get a quick search; paths it could not finish go to the path queue, whose
// results are joined onto the path followed meanwhile.
void NavCrowd::updateMoveRequests() {
    int queue[kPathQueueRequests];
    int nqueue = 0;
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (!walking_[i]) continue;
        const TargetData& t = targets_[i];
        if (t.state == Goal::None) continue;
        if (t.state == Goal::Requesting) runQuickSearch(slot);
        if (t.state == Goal::WaitingForQueue) offerToPathQueue(slot, queue, nqueue);
    }
    submitToPathQueue(queue, nqueue);
    pathQueue_.update(kPathQueueIterations);
    joinQueuedPaths();
}

// A few search iterations towards a new destination: the whole path when it is near, else the
// part found, followed while the path queue looks further.
void NavCrowd::runQuickSearch(int slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    TargetData& t = targets_[i];
    dtPathCorridor& corridor = corridors_[i];
    const dtPolyRef* path = corridor.getPath();
    const int npath = corridor.getPathCount();
    float reqPos[3];
    dtPolyRef reqPath[kQuickSearchPolys];
    int reqPathCount = 0;
    query_->initSlicedFindPath(path[0], t.ref, pos_[i].data(), t.pos.data(), &filter_);
    query_->updateSlicedFindPath(kQuickSearchIterations, nullptr);
    // A repair keeps to the path it has where it can.
    dtStatus status = t.replan ? query_->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount, kQuickSearchPolys)
                               : query_->finalizeSlicedFindPath(reqPath, &reqPathCount, kQuickSearchPolys);
    if (!dtStatusFailed(status) && reqPathCount > 0) {
        if (reqPath[reqPathCount - 1] != t.ref) {
            // Partial: aim at the point of the last polygon nearest to the destination.
            status = query_->closestPointOnPoly(reqPath[reqPathCount - 1], t.pos.data(), reqPos, nullptr);
            if (dtStatusFailed(status)) reqPathCount = 0;
        } else {
            dtVcopy(reqPos, t.pos.data());
        }
    } else {
        reqPathCount = 0;
    }
    if (!reqPathCount) {  // nothing found: start from where the agent stands
        dtVcopy(reqPos, pos_[i].data());
        reqPath[0] = path[0];
        reqPathCount = 1;
    }
    corridor.setCorridor(reqPos, reqPath, reqPathCount);
    boundaries_[i].reset();
    if (reqPath[reqPathCount - 1] == t.ref) {
        t.state = Goal::Valid;
        t.replanTime = 0;
    } else {
        t.state = Goal::WaitingForQueue;
    }
}

// Puts a waiting agent among this update's path queue requests, kept sorted longest wait first;
// a full list takes a newcomer only ahead of its last.
void NavCrowd::offerToPathQueue(int slot, int* queue, int& nqueue) const {
    const float wait = targets_[static_cast<std::size_t>(slot)].replanTime;
    if (nqueue > 0 && wait <= targets_[static_cast<std::size_t>(queue[nqueue - 1])].replanTime) {
        if (nqueue < kPathQueueRequests) queue[nqueue++] = slot;
    } else if (nqueue == 0) {
        queue[nqueue++] = slot;
    } else {
        int k = 0;
        while (k < nqueue && wait < targets_[static_cast<std::size_t>(queue[k])].replanTime) ++k;
        const int moved = std::min(nqueue - k, kPathQueueRequests - (k + 1));
        if (moved > 0) std::memmove(&queue[k + 1], &queue[k], sizeof(int) * static_cast<std::size_t>(moved));
        queue[k] = slot;
        nqueue = std::min(nqueue + 1, kPathQueueRequests);
    }
}

// The chosen agents' searches go to the path queue, each from the end of the path it follows.
void NavCrowd::submitToPathQueue(const int* queue, int nqueue) {
    for (int k = 0; k < nqueue; ++k) {
        const std::size_t i = static_cast<std::size_t>(queue[k]);
        TargetData& t = targets_[i];
        t.queued = pathQueue_.request(corridors_[i].getLastPoly(), t.ref, corridors_[i].getTarget(), t.pos.data(), &filter_);
        if (t.queued != DT_PATHQ_INVALID) t.state = Goal::WaitingForPath;
    }
}

void NavCrowd::joinQueuedPaths() {
    for (int slot : slots_)
        if (targets_[static_cast<std::size_t>(slot)].state == Goal::WaitingForPath) joinQueuedPath(slot);
}

// A finished queue search joined onto the path the agent followed meanwhile; a failed one is
// asked again while the destination is still on the mesh.
void NavCrowd::joinQueuedPath(int slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    TargetData& t = targets_[i];
    dtStatus status = pathQueue_.getRequestStatus(t.queued);
    if (dtStatusFailed(status)) {
        t.queued = DT_PATHQ_INVALID;
        t.state = t.ref ? Goal::Requesting : Goal::Failed;
        t.replanTime = 0;
        return;
    }
    if (!dtStatusSucceed(status)) return;
    dtPathCorridor& corridor = corridors_[i];
    const dtPolyRef* path = corridor.getPath();
    const int npath = corridor.getPathCount();
    float targetPos[3];
    dtVcopy(targetPos, t.pos.data());
    dtPolyRef* res = pathResult_.data();
    const int maxRes = static_cast<int>(pathResult_.size());
    int nres = 0;
    status = pathQueue_.getPathResult(t.queued, res, &nres, maxRes);
    // The search began at the end of the path followed meanwhile; join the two there.
    bool valid = !dtStatusFailed(status) && nres > 0 && path[npath - 1] == res[0];
    if (valid) {
        if (npath > 1) {
            if ((npath - 1) + nres > maxRes) nres = maxRes - (npath - 1);
            std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<std::size_t>(nres));
            std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath - 1));
            nres += npath - 1;
            // Remove trackbacks: A, B, A becomes A.
            for (int j = 0; j < nres; ++j)
                if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                    std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * static_cast<std::size_t>(nres - (j + 1)));
                    nres -= 2;
                    j -= 2;
                }
        }
        if (res[nres - 1] != t.ref) {
            float nearest[3];
            status = query_->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr);
            if (dtStatusSucceed(status))
                dtVcopy(targetPos, nearest);
            else
                valid = false;
        }
    }
    if (valid) {
        corridor.setCorridor(targetPos, res, nres);
        boundaries_[i].reset();
        t.state = Goal::Valid;
    } else {
        t.state = Goal::Failed;
    }
    t.replanTime = 0;
}

// Gives the path of the agent that waited longest a local re-plan, one agent per update.
void NavCrowd::updateTopology(float dt) {
    int chosen = -1;
    for (int slot : slots_) {
        if (!following(slot)) continue;
        TargetData& t = targets_[static_cast<std::size_t>(slot)];
        t.topologyTime += dt;
        if (t.topologyTime >= kTopologyInterval &&
            (chosen < 0 || t.topologyTime > targets_[static_cast<std::size_t>(chosen)].topologyTime))
            chosen = slot;
    }
    if (chosen < 0) return;
    corridors_[static_cast<std::size_t>(chosen)].optimizePathTopology(query_, &filter_);
    targets_[static_cast<std::size_t>(chosen)].topologyTime = 0;
}

// Refreshes the wall segments near each agent once it has moved a quarter of its query range,
// and finds its nearest neighbours.
void NavCrowd::findNeighbours() {
    grid_.clear();
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        grid_.add(slot, pos_[i].data(), params_[i].height);
    }
    grid_.build();
    NeighbourGrid::Neighbour found[kMaxNeighbours];
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (!walking_[i]) continue;
        const Params& p = params_[i];
        const float* at = pos_[i].data();
        dtLocalBoundary& boundary = boundaries_[i];
        const float updateThr = p.collisionQueryRange * 0.25f;
        if (dtVdist2DSqr(at, boundary.getCenter()) > dtSqr(updateThr) || !boundary.isValid(query_, &filter_))
            boundary.update(corridors_[i].getFirstPoly(), at, p.collisionQueryRange, query_, &filter_);
        Neighbours& n = neighbours_[i];
        n.count = grid_.query(at, p.height, p.collisionQueryRange, slot, found, kMaxNeighbours);
        for (int k = 0; k < n.count; ++k) n.slot[k] = found[k].id;
    }
}

// The next corners of each path, and a short cut through the corner after the next when it is
// in sight.
void NavCrowd::findCorners() {
    for (int slot : slots_) {
        if (!following(slot)) continue;
        const std::size_t i = static_cast<std::size_t>(slot);
        Corners& c = corners_[i];
        dtPathCorridor& corridor = corridors_[i];
        c.count = corridor.findCorners(c.verts, c.flags, c.polys, kMaxCorners, query_, &filter_);
        if (c.count > 0) {
            const float* target = &c.verts[std::min(1, c.count - 1) * 3];
            corridor.optimizePathVisibility(target, params_[i].pathOptimizationRange, query_, &filter_);
        }
    }
}

// The desired velocity: towards the corners at top speed, slower within two radii of the end,
// pushed away from neighbours.
void NavCrowd::steer() {
    for (int slot : slots_) {
        if (!following(slot)) continue;
        const std::size_t i = static_cast<std::size_t>(slot);
        const Params& p = params_[i];
        const Corners& c = corners_[i];
        const float* at = pos_[i].data();
        float dvel[3] = {0, 0, 0};
        smoothSteerDirection(at, c.verts, c.count, dvel);
        const float slowDownRadius = p.radius * 2;
        float toGoal = slowDownRadius;
        if (c.count && (c.flags[c.count - 1] & DT_STRAIGHTPATH_END))
            toGoal = std::min(dtVdist2D(at, &c.verts[(c.count - 1) * 3]), slowDownRadius);
        const float speedScale = toGoal / slowDownRadius;
        desiredSpeed_[i] = p.maxSpeed;
        wantedSpeed_[i] = desiredSpeed_[i] * speedScale;
        dtVscale(dvel, dvel, desiredSpeed_[i] * speedScale);

        // Separation.
        const float separationDist = p.collisionQueryRange;
        const float invSeparationDist = 1.0f / separationDist;
        float w = 0;
        float disp[3] = {0, 0, 0};
        const Neighbours& n = neighbours_[i];
        for (int k = 0; k < n.count; ++k) {
            if (givesWayTo(n.slot[k], slot)) continue;
            const float* other = pos_[static_cast<std::size_t>(n.slot[k])].data();
            float diff[3];
            dtVsub(diff, at, other);
            diff[1] = 0;
            const float distSqr = dtVlenSqr(diff);
            if (distSqr < 0.00001f) continue;
            if (distSqr > dtSqr(separationDist)) continue;
            const float dist = std::sqrt(distSqr);
            const float weight = p.separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            // Back within the desired speed.
            const float speedSqr = dtVlenSqr(dvel);
            const float desiredSqr = dtSqr(desiredSpeed_[i]);
            if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
        }
        dtVcopy(dvel_[i].data(), dvel);
    }
}

// Agents with neighbours sample a safe velocity near the desired one; the others take it as is.
void NavCrowd::planVelocities() {
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (!walking_[i]) continue;
        const Params& p = params_[i];
        if (!p.avoid) {
            nvel_[i] = dvel_[i];
            continue;
        }
        const float* at = pos_[i].data();
        sampler_.reset();
        const Neighbours& n = neighbours_[i];
        for (int k = 0; k < n.count; ++k) {
            if (givesWayTo(n.slot[k], slot)) continue;
            const std::size_t j = static_cast<std::size_t>(n.slot[k]);
            sampler_.addCircle(pos_[j].data(), params_[j].radius, vel_[j].data(), dvel_[j].data());
        }
        const dtLocalBoundary& boundary = boundaries_[i];
        for (int k = 0; k < boundary.getSegmentCount(); ++k) {
            const float* s = boundary.getSegment(k);
            if (dtTriArea2D(at, s, s + 3) < 0.0f) continue;  // faces away
            sampler_.addSegment(s, s + 3);
        }
        sampler_.sample(at, p.radius, desiredSpeed_[i], vel_[i].data(), dvel_[i].data(), nvel_[i].data());
    }
}

// Turns the velocity towards the planned one, at most the agent's acceleration, and moves.
void NavCrowd::integrate(float dt) {
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (!walking_[i]) continue;
        float* vel = vel_[i].data();
        const float maxDelta = params_[i].maxAcceleration * dt;
        float dv[3];
        dtVsub(dv, nvel_[i].data(), vel);
        const float ds = dtVlen(dv);
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(vel, vel, dv);
        if (dtVlen(vel) > 0.0001f)
            dtVmad(pos_[i].data(), pos_[i].data(), vel, dt);
        else
            dtVset(vel, 0, 0, 0);
    }
}

// Notes how long each agent has been held up, and lets the later of two held-up neighbours give
// way to the earlier.
void NavCrowd::settleStandoffs(float dt) {
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        Standoff& s = standoffs_[i];
        if (s.yielding > 0 && (s.yielding -= dt) <= 0) s.yieldsTo = -1;
        const float* vel = vel_[i].data();
        const bool heldUp = walking_[i] && following(slot) && wantedSpeed_[i] > kStandoffMinSpeed &&
                            std::sqrt(vel[0] * vel[0] + vel[2] * vel[2]) < kStandoffSpeedShare * wantedSpeed_[i];
        s.stalled = heldUp ? s.stalled + dt : 0;
    }
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        Standoff& s = standoffs_[i];
        if (s.stalled < kStandoffWait || s.yielding > 0) continue;
        const Neighbours& n = neighbours_[i];
        for (int k = 0; k < n.count; ++k) {
            const int other = n.slot[k];
            if (other > slot || standoffs_[static_cast<std::size_t>(other)].stalled < kStandoffWait ||
                givesWayTo(other, slot))
                continue;
            s.yieldsTo = other;
            s.yielding = kStandoffYield;
            s.stalled = 0;
            break;
        }
    }
}

// Pushes overlapping neighbours apart, each taking half of the overlap (damped), over a few
// rounds.
void NavCrowd::resolveCollisions() {
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (int slot : slots_) {
            const std::size_t i = static_cast<std::size_t>(slot);
            if (!walking_[i]) continue;
            float* disp = disp_[i].data();
            dtVset(disp, 0, 0, 0);
            const float* at = pos_[i].data();
            const float radius = params_[i].radius;
            float w = 0;
            const Neighbours& n = neighbours_[i];
            for (int k = 0; k < n.count; ++k) {
                const int other = n.slot[k];
                const std::size_t j = static_cast<std::size_t>(other);
                float diff[3];
                dtVsub(diff, at, pos_[j].data());
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                const float reach = radius + params_[j].radius;
                if (dist > dtSqr(reach)) continue;
                dist = std::sqrt(dist);
                float pen = reach - dist;
                if (dist < 0.0001f) {
                    // On top of each other: part sideways, the two in opposite directions.
                    const float* dvel = dvel_[i].data();
                    if (slot > other)
                        dtVset(diff, -dvel[2], 0, dvel[0]);
                    else
                        dtVset(diff, dvel[2], 0, -dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(disp, disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) dtVscale(disp, disp, 1.0f / w);
        }
        for (int slot : slots_) {
            const std::size_t i = static_cast<std::size_t>(slot);
            if (walking_[i]) dtVadd(pos_[i].data(), pos_[i].data(), disp_[i].data());
        }
    }
}

// Slides each agent over the mesh to where it moved; agents without a destination keep a path
// of their own polygon only.
void NavCrowd::moveAlongMesh() {
    for (int slot : slots_) {
        const std::size_t i = static_cast<std::size_t>(slot);
        if (!walking_[i]) continue;
        dtPathCorridor& corridor = corridors_[i];
        corridor.movePosition(pos_[i].data(), query_, &filter_);
        dtVcopy(pos_[i].data(), corridor.getPos());
        if (targets_[i].state == Goal::None) corridor.reset(corridor.getFirstPoly(), pos_[i].data());
    }
}

}  // namespace shadeon::detail
