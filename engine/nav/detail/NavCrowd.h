#pragma once
// The agents of one navigation mesh and their update loop, on Detour's path corridors, local
// boundaries and path queue; used by NavSystem only. The steps and maths are those of Detour's
// crowd; neighbours come from a grid that tells the storeys apart, and velocities from a sampler
// with the maths of Detour's obstacle avoidance.
#include <array>
#include <memory>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourLocalBoundary.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/DetourPathQueue.h>

#include "math/Vec3.h"
#include "nav/detail/NavMeshData.h"
#include "nav/detail/NeighbourGrid.h"
#include "nav/detail/VelocitySampler.h"

namespace shadeon {
class NavAgent;
}

namespace shadeon::detail {

class NavCrowd {
public:
    enum class Target { None, InFlight, Valid, Failed };

    NavCrowd(NavMeshData& mesh, int capacity, float maxRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    NavMeshData& mesh() const { return mesh_; }
    int capacity() const { return capacity_; }
    float maxRadius() const { return maxRadius_; }

    // The new agent's slot, or -1 when the crowd is full. `position` is on the mesh.
    int add(Vec3 position, const NavAgent& agent);
    void remove(int slot);
    // Passes changed speed, acceleration, radius or height on to the crowd, and turns avoidance
    // of other agents on while any is near.
    // `speed` is the agent's top speed for this update (lowered while it brakes); without
    // `avoid` it walks straight on even with others near (only pushed apart on contact).
    void syncParams(int slot, const NavAgent& agent, float speed, bool avoid = true);

    Target target(int slot) const;
    // A new path to `position` on polygon `ref`; found over the next updates.
    void request(int slot, dtPolyRef ref, Vec3 position);
    // Moves the end of the path already found to `position` on polygon `ref` without searching
    // again. Only for a short move that walks there over the surface in full; otherwise returns
    // false and leaves the path as it was (then request a new path).
    bool moveTarget(int slot, dtPolyRef ref, Vec3 position);
    // Whether the path found ends on the destination's polygon (not short of it).
    bool reachesTarget(int slot) const;
    // Drops the destination; the agent slows down to a halt.
    void clearTarget(int slot);

    void update(float dt);

    Vec3 position(int slot) const;
    Vec3 velocity(int slot) const;
    // The end of the path found (the reachable point nearest to what was asked for).
    Vec3 pathEnd(int slot) const;
    // Distance along the path's next corners to its end, and whether those reach it.
    float remaining(int slot, bool& cornersReachEnd) const;

private:
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxCorners = 4;
    using F3 = std::array<float, 3>;

    enum class Goal : unsigned char { None, Failed, Valid, Requesting, WaitingForQueue, WaitingForPath };
    struct Params {
        float radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange,
            separationWeight;
        bool avoid;  // samples velocities around its neighbours
    };
    struct Applied {  // what syncParams last passed on, to spare the work when nothing changed
        float speed, acceleration, radius, height;
        bool avoid;
    };
    struct TargetData {
        Goal state = Goal::None;
        bool replan = false;  // the request repairs a path rather than starting a new one
        dtPolyRef ref = 0;
        F3 pos{};
        dtPathQueueRef queued = DT_PATHQ_INVALID;
        float replanTime = 0, topologyTime = 0;  // [Unit: s] since the last plan, the last topology pass
    };
    struct Corners {
        float verts[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
        int count = 0;
    };
    struct Neighbours {
        int count = 0;
        int slot[kMaxNeighbours];
    };
    // Two agents that want to walk but hold each other still (head-on in a narrow door) would
    // wait for ever: once both have stood so for a while, the later slot gives way, and the
    // earlier one walks on as if the other were not there (the other still keeps clear of it).
    struct Standoff {
        float stalled = 0;   // [Unit: s] wanting to walk while hardly moving
        int yieldsTo = -1;   // the slot it gives way to
        float yielding = 0;  // [Unit: s] left of giving way
    };

    static Params paramsOf(const NavAgent& agent, float speed, Applied& applied, bool avoid);
    bool following(int slot) const {
        return walking_[static_cast<std::size_t>(slot)] && targets_[static_cast<std::size_t>(slot)].state != Goal::None;
    }
    bool givesWayTo(int slot, int other) const {
        const Standoff& s = standoffs_[static_cast<std::size_t>(slot)];
        return s.yieldsTo == other && s.yielding > 0;
    }
    void requestReplan(int slot);
    void checkPathValidity(float dt);
    void updateMoveRequests();
    // The phases of updateMoveRequests.
    void runQuickSearch(int slot);
    void offerToPathQueue(int slot, int* queue, int& nqueue) const;
    void submitToPathQueue(const int* queue, int nqueue);
    void joinQueuedPaths();
    void joinQueuedPath(int slot);
    void updateTopology(float dt);
    void findNeighbours();
    void findCorners();
    void steer();
    void planVelocities();
    void integrate(float dt);
    void settleStandoffs(float dt);
    void resolveCollisions();
    void moveAlongMesh();

    NavMeshData& mesh_;
    int capacity_;
    float maxRadius_;
    float placementExtents_[3];
    dtQueryFilter filter_;
    dtNavMeshQuery* query_ = nullptr;  // the crowd's own, for local searches
    VelocitySampler sampler_;
    dtPathQueue pathQueue_;
    std::vector<dtPolyRef> pathResult_;
    NeighbourGrid grid_;

    // Per slot, one array per field, so each step of the update walks only what it uses.
    std::vector<unsigned char> active_, walking_;
    std::vector<F3> pos_, vel_, dvel_, nvel_, disp_;
    std::vector<float> desiredSpeed_;
    std::vector<float> wantedSpeed_;  // towards the corners, before separation
    std::vector<Standoff> standoffs_;
    std::vector<Params> params_;
    std::vector<Applied> applied_;
    std::vector<TargetData> targets_;
    std::vector<Corners> corners_;
    std::vector<Neighbours> neighbours_;
    std::unique_ptr<dtPathCorridor[]> corridors_;
    std::unique_ptr<dtLocalBoundary[]> boundaries_;
    std::vector<int> slots_;  // the active slots in ascending order, for this update
};

}  // namespace shadeon::detail
