#pragma once
#include <memory>
#include <vector>

#include "core/Ref.h"
#include "core/Subsystem.h"
#include "math/Mat4.h"
#include "math/Vec3.h"
#include "nav/NavBuildSettings.h"
#include "nav/NavGeometry.h"

namespace shadeon {

class NavAgent;
class NavMesh;
class SceneObject;
class World;

namespace detail {
class NavCrowd;
class NavPreparation;
}  // namespace detail

// The navigation of one world: the current navigation mesh, the agents on it and the queries
// scripts use. Construct one per World after the world (and destroy it before the world); it
// offers itself as world.service<NavSystem>() and joins the world's frame until destroyed.
//
// Every scene load builds the new scene's mesh from its static geometry when the scene has a
// NavMeshSettings component (see NavMeshSettings for what counts), in the background part of a
// background load; a scene without one has no mesh. The mesh is installed as the scene becomes
// active, before its objects are enabled.
//
// Agents move in afterFrameStep: once per frame, after the frame handlers and before routines,
// delayed calls and late handlers, by the scaled frame time (not at all at scale 0).
// Main thread only.
//
// Doorways follow their doors. When a scene with a mesh has loaded, each doorway of the mesh is
// tied to the door leaf it was built from (the scene object of the same name at the same place
// that carries a door-leaf component, NavDoorLeaves.h). Every frame, before the agents move, a
// doorway whose leaf moved is opened when the leaf has swung clear of it (an agent can pass
// beside it) and closed when it stands in it again; a leaf that is gone or inactive leaves its
// doorway open. A closed doorway is left out of every path: an agent whose path runs through a
// doorway that closes finds out as it checks the path ahead (every update) and looks for another
// way; when a doorway opens, every agent whose path stops short of its destination looks again,
// so an agent waiting in front of a closed door comes through soon after it opens. An agent
// standing in a doorway as it closes is put on the nearest passable ground.
class NavSystem final : public Subsystem {
public:
    explicit NavSystem(World& world);
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    World& world() const { return world_; }

    bool hasMesh() const { return mesh_ != nullptr; }
    const NavMesh* mesh() const { return mesh_.get(); }
    // Builds a mesh from the given static geometry and makes it the current one (for tests,
    // tools and benches; scene loads do this themselves). Throws std::runtime_error when the
    // settings are out of their limits or the build fails, keeping the current mesh.
    void buildMesh(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // Makes `mesh` the current one (null: no mesh). Agents are placed on it again at their
    // positions and go on to their destinations.
    void setMesh(std::shared_ptr<NavMesh> mesh);

    // The corners of the shortest path from the mesh point nearest to `from` to the mesh point
    // nearest to `to` (the nearest reachable one when it cannot be reached), ends included.
    // Empty without a mesh. [Unit: m, world]
    std::vector<Vec3> findPath(const Vec3& from, const Vec3& to) const;
    // The mesh point nearest to `p` (points in the air land on the ground below). False without
    // a mesh.
    bool nearestPoint(const Vec3& p, Vec3& out) const;

    // The doorways of the current mesh (0 without one): whether one is passable now, and opening
    // or closing one by hand (a doorway tied to a door leaf follows the leaf again when it moves).
    int doorwayCount() const;
    bool doorwayOpen(int doorway) const;
    void setDoorwayOpen(int doorway, bool open);
    // Whether the doorway is tied to a door leaf of the scene.
    bool doorwayFollowsLeaf(int doorway) const;

    void afterFrameStep(World& world) override;

private:
    friend class NavAgent;
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void requestDestination(NavAgent& agent, Vec3 target);
    void warpAgent(NavAgent& agent, Vec3 position);
    void stopAgent(NavAgent& agent, bool stopped);
    void placeAgent(NavAgent& agent, Vec3 position);
    void sendDestination(NavAgent& agent);
    void rebuildCrowd();
    void readBack(NavAgent& agent, float dt);
    void tieDoorways();
    void followDoorways();
    void replanShortPaths();

    // A doorway's door leaf in the scene, and its pose when last looked at.
    struct DoorLink {
        Ref<SceneObject> leaf;
        bool tied = false;
        bool seen = false;
        Mat4 pose;
    };

    World& world_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<detail::NavCrowd> crowd_;
    std::shared_ptr<detail::NavPreparation> preparation_;
    std::vector<NavAgent*> agents_;
    std::vector<DoorLink> doors_;
    int loadedListener_ = -1;
};

}  // namespace shadeon
