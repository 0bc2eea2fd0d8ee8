/*
 * Tests the settings in a fixed order and returns the first one out of range, so a later problem
 * shows only once the earlier ones are gone.
 */
#include "nav/NavBuildSettings.h"

#include <cmath>

namespace shadeon {

NavBuildSettings::Problem NavBuildSettings::check() const {
    // NaN makes ordered comparisons false, so it would slip through the range tests below without
    // this.
    auto bad = [](float v) { return !std::isfinite(v); };
    if (bad(agentRadius) || agentRadius < 0) return {"agentRadius", "must be a number >= 0"};
    if (bad(agentHeight) || agentHeight <= 0) return {"agentHeight", "must be a number > 0"};
    if (bad(agentClimb) || agentClimb < 0) return {"agentClimb", "must be a number >= 0"};
    if (bad(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope >= 90)
        return {"agentMaxSlope", "must be at least 0 and below 90 degrees"};
    if (bad(cellSize) || cellSize < 0.01f || cellSize > 10) return {"cellSize", "must be between 0.01 and 10 m"};
    if (bad(cellHeight) || cellHeight < 0.01f || cellHeight > 10) return {"cellHeight", "must be between 0.01 and 10 m"};
    if (tileSize < 16 || tileSize > 1024) return {"tileSize", "must be between 16 and 1024 cells"};
    return {};
}

}  // namespace shadeon
