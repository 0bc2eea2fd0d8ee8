/*
 * Holds the held gun's animation clips as ready-made JSON text, each with a name and a
 * description, and hands them out as one shared read-only list. Nothing here parses the text, so a
 * slip in the JSON shows only when something reads it.
 */
#include "Clips.h"

namespace assetgen {

// Keyed by hand: [time, value] keys ease in and out (zero tangents); values are local positions in
// metres and Euler angles in degrees.
const std::vector<ClipRecipe>& clipRecipes() {
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it. Looping clips end each curve on its starting value to avoid a jump at the wrap:
    // gun_walk's position.y starts and ends at -0.24, dipping to -0.27 at 0.15 and 0.45.
    static const std::vector<ClipRecipe> recipes = {
        {"gun_walk", "0.6 s loop, the look demo's held gun walking: a double bob down and a sideways sway with a roll, about its rest pose (0.28, -0.24) in the view",
         R"({"name": "gun_walk", "length": 0.6, "wrap": "loop",
 "curves": [
  {"path": "", "property": "position.y", "curve": [[0, -0.24], [0.15, -0.27], [0.3, -0.24], [0.45, -0.27], [0.6, -0.24]]},
  {"path": "", "property": "position.x", "curve": [[0, 0.28], [0.3, 0.31], [0.6, 0.28]]},
  {"path": "", "property": "rotation.z", "curve": [[0, 0], [0.3, 4], [0.6, 0]]}
 ]}
)"},
        {"gun_idle", "3 s loop, the held gun at rest: a slow breathing rise and tilt",
         R"({"name": "gun_idle", "length": 3, "wrap": "loop",
 "curves": [
  {"path": "", "property": "position.y", "curve": [[0, -0.24], [1.5, -0.225], [3, -0.24]]},
  {"path": "", "property": "rotation.x", "curve": [[0, 0], [1.5, -1.5], [3, 0]]}
 ]}
)"},
        {"gun_fire", "0.35 s once, the held gun's recoil: a 12-degree kick up and the slide thrown back; it also names \"Muzzle/Flash\", which the demo gun lacks, to show the missing-child log line",
         R"({"name": "gun_fire", "length": 0.35, "wrap": "once",
 "curves": [
  {"path": "", "property": "rotation.x", "curve": [[0, 0], [0.05, -12], [0.35, 0]]},
  {"path": "Slide", "property": "position.z", "curve": [[0, 0.05], [0.05, -0.06], [0.35, 0.05]]},
  {"path": "Muzzle/Flash", "property": "scale.x", "curve": [[0, 1], [0.35, 1]]}
 ]}
)"},
    };
    return recipes;
}

}  // namespace assetgen
