
namespace shadeon::game {

#pragma once

// The constants that tell the four ghost pursuers apart. Radii are compared strictly: a target
// exactly at a radius is outside it. Wander ranges and waits include both ends.
struct GhostRules {
    float chaseRadius;   // [Unit: m] [Limit: > 0] within it the ghost runs after the player
    float screamRadius;  // [Unit: m] within it the scream starts whenever the source is silent
    float catchRadius;   // [Unit: m] within it the player is caught, in every frame
    // Steers to the player in every frame it is alive, before deciding to chase or wander, so a
    // wander pick holds only for the frame it is made in.
    bool steersEveryFrame;
    // While not alive the ghost goes on wandering (instead of doing nothing).
    bool wandersWhileStopped;
    int wanderMinX, wanderMaxX;  // [Unit: m, world] the random wander point's x range
    int wanderMinY, wanderMaxY;
    int wanderMinZ, wanderMaxZ;
    // The wait after a pick. [Unit: s] Equal ends: a fixed wait, no random draw.
    int waitMin, waitMax;
    float firstWait;  // [Unit: s] the wait before the first pick
};

namespace ghostrules {
inline constexpr GhostRules kAI{5, 4.5f, 1.1f, false, false, 0, 90, 0, 14, 0, 4, 0, 19, 5};
inline constexpr GhostRules kAItwo{10, 6, 1.0f, false, false, 0, 90, 0, 13, 0, 4, 0, 19, 5};
inline constexpr GhostRules kAIthree{10, 6, 1.0f, true, false, 0, 90, 0, 13, 0, 4, 0, 19, 5};
inline constexpr GhostRules kDLCAI{5, 4.5f, 1.1f, false, true, -28, -5, -13, 13, -16, 3, 5, 5, 1};
}  // namespace ghostrules

}  // namespace shadeon::game
