#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// A ghost's radii are ordered (chase above scream above catch, all above 0), it carries the
// navigation agent it steers and stops closer to its destination than its catch radius, and it
// has a player to chase and its three scream clips; the story ghosts' respawn point stands on the
// navigation mesh (within 1 m along the ground, 3 m in height).
class GhostRule : public CheckRule {
public:
    const char* name() const override { return "ghosts"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
