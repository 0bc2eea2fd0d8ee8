/*
 * Moves and turns the local player's figure on the ground plane from two input axes, once a frame.
 */
#include "flow/LanWalker.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "net/NetPlayer.h"

namespace shadeon::game {

using namespace shadeon;

void LanWalker::onFrame() {
    const NetPlayer* me = object().getComponent<NetPlayer>();
    const Input* input = world().tryService<Input>();
    if (!me || !me->isLocal() || !input) return;
    const Vec3 move{input->axis("Horizontal"), 0, input->axis("Vertical")};
    // Input shorter than 0.001 has no usable direction, so the figure keeps its position and
    // facing.
    if (move.lengthSquared() < 1e-6f) return;
    Transform& t = object().transform();
    // Normalising keeps diagonals from being faster: axes (1, 1) still move at speed.
    t.setPositionAndRotation(t.position() + move.normalized() * (speed * time().frameTime()),
                             Quat::lookRotation(move));
}

}  // namespace shadeon::game
