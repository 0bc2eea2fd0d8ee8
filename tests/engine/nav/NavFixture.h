#pragma once
// A world with physics and navigation for the nav tests, and helpers that describe box levels
// as scene text (the way level designers build them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/ClassRegistry.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "nav/Nav.h"
#include "nav/NavMesh.h"
#include "physics/Physics.h"
#include "WorldContext.h"

namespace shadeon::test {

struct Box {
    std::string name;
    Vec3 center, size;
    std::string extra = "";  // more keys of the object, e.g. a rigid body component
};

// An object of scene text with a box collider.
inline std::string boxObject(const Box& b) {
    return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}], "components": [{{"type": "BoxCollider",
        "fields": {{"size": [{}, {}, {}]}}}}{}]}})",
                       b.name, b.center.x, b.center.y, b.center.z, b.size.x, b.size.y, b.size.z, b.extra);
}

// A scene with NavMeshSettings (fields as JSON members, may be empty) and the boxes.
inline std::string navScene(const std::vector<Box>& boxes, const std::string& settings = "",
                            const std::string& moreObjects = "") {
    std::string s = R"({"objects": [{"name": "Nav", "components": [{"type": "NavMeshSettings", "fields": {)" + settings +
                    "}}]}";
    for (const Box& b : boxes) s += ",\n" + boxObject(b);
    if (!moreObjects.empty()) s += ",\n" + moreObjects;
    return s + "]}";
}

// A 20 x 20 m floor whose top is at y = 0, centred on the origin.
inline Box floorBox(Vec3 center = {0, -0.5f, 0}, Vec3 size = {20, 1, 20}) { return {"Floor", center, size}; }

class NavTest : public ::testing::Test {
protected:
    NavTest() {
        registerPhysicsClasses();
        registerNavClasses();
    }
    // Loads scene text at once; fails the test on refusal.
    void load(const std::string& text) {
        try {
            world.scenes().activateText(text);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void frames(int n, double dt = 1.0 / 60) {
        context.frames(n, dt);
    }
    static float pathLength(const std::vector<Vec3>& path) {
        float total = 0;
        for (std::size_t i = 1; i < path.size(); ++i) total += Vec3::distance(path[i - 1], path[i]);
        return total;
    }

    World world;

    shadeon::test::WorldContext context{world, 1.0 / 60};
    PhysicsWorld physics{world};
    NavSystem nav{world};
};

}  // namespace shadeon::test
