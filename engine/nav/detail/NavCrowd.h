#pragma once
// The agents of one navigation mesh, on Detour's crowd; used by NavSystem only.
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "math/Vec3.h"
#include "nav/detail/NavMeshData.h"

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
    // `speed` is the agent's top speed for this update (lowered while it brakes).
    void syncParams(int slot, const NavAgent& agent, float speed);

    Target target(int slot) const;
    // A new path to `position` on polygon `ref`; found over the next updates.
    void request(int slot, dtPolyRef ref, Vec3 position);
    // Moves the end of the path already found to `position` on polygon `ref` without searching
    // again. Only for a short move that walks there over the surface in full; otherwise returns
    // false and leaves the path as it was (then request a new path).
    bool moveTarget(int slot, dtPolyRef ref, Vec3 position);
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
    struct Applied {
        float speed, acceleration, radius, height;
        bool avoid;
    };
    static dtCrowdAgentParams paramsOf(const NavAgent& agent, float speed, Applied& applied, bool avoid);

    NavMeshData& mesh_;
    dtCrowd* crowd_;
    int capacity_;
    float maxRadius_;
    std::vector<Applied> applied_;
};

}  // namespace shadeon::detail
