#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Vec3.h"

namespace shadeon {

class NavSystem;

// Moves its object over the navigation mesh towards a destination. Once per frame, after the
// frame handlers (so a destination set in a frame handler counts in the same frame), the
// world's NavSystem steers every agent along its path: it accelerates up to `speed`, keeps clear
// of walls and other agents, slows down near the end and stops within `stoppingDistance` of the
// destination; the object's position follows the agent (its origin `baseOffset` above the mesh)
// and its yaw turns towards its motion at `angularSpeed`. Scripts should move an agent's object
// with warp(), not through its transform. While enabled, the colliders on the agent's object
// (those it has when the agent is enabled) count as moving parties for trigger volumes.
// Data fields: "speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height",
// "baseOffset".
class NavAgent final : public Component {
public:
    static void describe(ClassBuilder<NavAgent>& c) {
        c.name("NavAgent");
        c.field("speed", &NavAgent::speed).field("acceleration", &NavAgent::acceleration);
        c.field("angularSpeed", &NavAgent::angularSpeed).field("stoppingDistance", &NavAgent::stoppingDistance);
        c.field("radius", &NavAgent::radius).field("height", &NavAgent::height).field("baseOffset", &NavAgent::baseOffset);
        c.reading("destination", &NavAgent::destination).reading("velocity", &NavAgent::velocity);
        c.reading("hasPath", &NavAgent::hasPath).reading("remainingDistance", &NavAgent::remainingDistance);
    }

    // Values may be changed at any time; they apply from the next agent step. Negative values
    // count as 0; radius and height are raised to at least 0.01 m.
    float speed = 3.5f;              // [Unit: m/s] top speed
    float acceleration = 8;          // [Unit: m/s^2]
    float angularSpeed = 120;        // [Unit: degrees/s] how fast the yaw turns
    float stoppingDistance = 0;      // [Unit: m] stops this close to the destination
    float radius = 0.5f;             // [Unit: m] for keeping clear of other agents
    float height = 2;                // [Unit: m]
    float baseOffset = 0;            // [Unit: m] height of the object's origin above the mesh

    // Steers to the point of the mesh nearest to `target` (or, when that cannot be reached, to the
    // reachable point nearest to it). Setting the destination it already has does nothing, so
    // calling this every frame is cheap; a destination that moves a little keeps the path found
    // and only moves its end. [Unit: m, world]
    void setDestination(const Vec3& target);
    // The point actually steered to: the destination clamped to the mesh (and, once the path is
    // known, to what is reachable). Without a destination, the agent's own position.
    Vec3 destination() const;
    // True while the agent has a path it is following or one is being searched for (it has a
    // destination, has not arrived and is not stopped).
    bool hasPath() const;
    // Distance along the path to the destination; 0 without a destination. [Unit: m]
    float remainingDistance() const;
    // [Unit: m/s, world]
    Vec3 velocity() const;
    // Puts the agent (and its object) at once on the mesh point nearest to `position`, keeping
    // its destination. [Unit: m, world]
    void warp(const Vec3& position);
    // A stopped agent slows down to a halt and stays; unstopping resumes towards the destination.
    void setStopped(bool stopped);
    bool isStopped() const { return stopped_; }
    // True while the agent is placed on a navigation mesh.
    bool isOnMesh() const { return slot_ >= 0; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;
    int slot_ = -1;  // the agent's index in the system's crowd, -1 while off the mesh
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool pending_ = false;   // a destination waits for the path request under way
    Vec3 requested_;         // as given to setDestination
    Vec3 destination_;       // clamped to the mesh
    Vec3 velocity_;
    float remaining_ = 0;
    float nearest_ = 0;      // the least remaining distance since the agent last made headway
    float stalled_ = 0;      // [Unit: s] since then
    bool pushing_ = false;   // held up near the end, it no longer gives way to other agents
    bool hasPath_ = false;
    float yaw_ = 0;          // [degrees] the yaw the agent last gave its object
};

}  // namespace shadeon
