#pragma once
#include <cstdint>
#include <vector>

#include "core/Behaviour.h"
#include "math/Vec3.h"

namespace shadeon::game {

// A waypoint mover: every frame the object covers 1 % of the remaining way to its target point
// and turns 1 % of the way to the target orientation; once its squared distance to the point is
// below `accuracy` it takes the next point and orientation, and after the last it starts again.
// Each point needs its orientation: with no points, or fewer orientations than points, the mover
// logs the fault and stops.
class Move : public shadeon::Behaviour {
public:
    // Waypoints in world space.
    std::vector<shadeon::Vec3> points;
    // Euler angles in degrees at each waypoint; at least as many as `points`.
    std::vector<shadeon::Vec3> orients;
    // Arrival threshold on the squared distance. [Unit: m^2]
    float accuracy = 0;

    void onStart() override;
    void onFrame() override;

    bool V3Equal(shadeon::Vec3 a, shadeon::Vec3 b) const { return (a - b).lengthSquared() < accuracy; }

    int32_t waypoint() const { return indexp; }

    static void describe(shadeon::ClassBuilder<Move>& c) {
        c.name("Move").base<shadeon::Behaviour>();
        c.field("points", &Move::points).field("orients", &Move::orients).field("accuracy", &Move::accuracy);
    }

private:
    // False (and the fault logged) when some point has no orientation.
    bool usable();

    shadeon::Vec3 currentPosiition, targetPos, targetOr;
    int32_t indexp = 0, indexo = 0;
    bool stopped_ = false;
};

}  // namespace shadeon::game
