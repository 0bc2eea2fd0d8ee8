#pragma once
#include <string>

namespace shadeon {

// How a navigation mesh is made from static geometry (the values of NavMeshSettings).
struct NavBuildSettings {
    // Widest agent the mesh keeps clear of walls. [Unit: m] [Limit: >= 0]
    float agentRadius = 0.4f;
    // Lowest ceiling an agent passes under. [Unit: m] [Limit: > 0]
    float agentHeight = 1.8f;
    // Highest step an agent climbs. [Unit: m] [Limit: >= 0]
    float agentClimb = 0.4f;
    // Steepest walkable ground. [Unit: degrees] [Limit: 0 <= value < 90]
    float agentMaxSlope = 45;
    // Horizontal size of a voxel. [Unit: m] [Limit: 0.01 ... 10]
    float cellSize = 0.15f;
    // Vertical size of a voxel. [Unit: m] [Limit: 0.01 ... 10]
    float cellHeight = 0.1f;
    // Side of a tile in cells; the mesh is built tile by tile. [Limit: 16 ... 1024]
    int tileSize = 128;

    // Empty when every value is within its limits; otherwise names the first field that is not
    // and what is wrong with it.
    struct Problem {
        std::string field;
        std::string what;
        explicit operator bool() const { return !field.empty(); }
    };
    Problem check() const;
};

}  // namespace shadeon
