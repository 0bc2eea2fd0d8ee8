#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Marks the table camera. Our renderer already orders transparent objects by their distance
// along the view direction, which is what the flat, overlapping cards need, so the marker has
// nothing to change; the table's buttons cast their clicks from the camera that carries it.
class DepthSort : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<DepthSort>& c) { c.name("DepthSort").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
