/*
 * Eases an object along a looping list of waypoints, with usable() guarding the lists at the start
 * and again when they change. A failed check sets stopped_, which nothing here clears, so the
 * fault is logged once and the mover stays still.
 */
#include "horror/Move.h"

#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "math/Quat.h"

namespace shadeon::game {

bool Move::usable() {
    if (!points.empty() && orients.size() >= points.size()) return true;
    log().error("Move on '" + object().path() + "': " + std::to_string(points.size()) + " waypoints but " +
                std::to_string(orients.size()) + " orientations; every waypoint needs one. The mover stops.");
    stopped_ = true;
    return false;
}

void Move::onStart() {
    if (!usable()) return;
    targetPos = points[0];
    targetOr = orients[0];
    indexp = indexo = 0;
}

void Move::onFrame() {
    if (stopped_) return;
    // The lists may have been changed since the start.
    if (orients.size() < points.size() || points.empty()) {
        if (!usable()) return;
    }
    shadeon::Transform& t = transform();
    currentPosiition = t.position();
    if (V3Equal(currentPosiition, targetPos)) {
        ++indexp;
        ++indexo;
        // The test also catches a list shortened since the last arrival, and both indices restart
        // together so point and orientation stay paired.
        if (indexp >= static_cast<int32_t>(points.size())) indexp = indexo = 0;
        targetPos = points[static_cast<std::size_t>(indexp)];
        targetOr = orients[static_cast<std::size_t>(indexo)];
    }
    // The step is per frame, not per second: 10 m left becomes 9.9, then 9.801. An accuracy of 0
    // never counts as arrival.
    t.setPosition(shadeon::Vec3::lerp(currentPosiition, targetPos, 0.01f));
    t.setRotation(shadeon::Quat::slerp(t.rotation(), shadeon::Quat::euler(targetOr), 0.01f));
}

}  // namespace shadeon::game
