#pragma once
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "nav/NavBuildSettings.h"

namespace shadeon {

// Put on any object of a scene: the scene then gets a navigation mesh, built while it loads
// (on the loading thread for a background load) from its static geometry: every enabled,
// non-trigger collider on an active object that has no enabled rigid body on itself or a parent
// (kinematic ones included: they are meant to move), is not a character controller and is not on
// a navigation agent's object. One per scene; values out of their limits refuse the scene.
// Data fields as in NavBuildSettings: "agentRadius", "agentHeight", "agentClimb",
// "agentMaxSlope", "cellSize", "cellHeight", "tileSize".
class NavMeshSettings final : public Component {
public:
    static void describe(ClassBuilder<NavMeshSettings>& c) {
        c.name("NavMeshSettings");
        c.field("agentRadius", &NavMeshSettings::agentRadius).field("agentHeight", &NavMeshSettings::agentHeight);
        c.field("agentClimb", &NavMeshSettings::agentClimb).field("agentMaxSlope", &NavMeshSettings::agentMaxSlope);
        c.field("cellSize", &NavMeshSettings::cellSize).field("cellHeight", &NavMeshSettings::cellHeight);
        c.field("tileSize", &NavMeshSettings::tileSize);
    }

    float agentRadius = NavBuildSettings{}.agentRadius;
    float agentHeight = NavBuildSettings{}.agentHeight;
    float agentClimb = NavBuildSettings{}.agentClimb;
    float agentMaxSlope = NavBuildSettings{}.agentMaxSlope;
    float cellSize = NavBuildSettings{}.cellSize;
    float cellHeight = NavBuildSettings{}.cellHeight;
    int tileSize = NavBuildSettings{}.tileSize;

    NavBuildSettings settings() const {
        return {agentRadius, agentHeight, agentClimb, agentMaxSlope, cellSize, cellHeight, tileSize};
    }
};

}  // namespace shadeon
