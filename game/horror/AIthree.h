#pragma once
#include "core/ClassBuilder.h"
#include "horror/ChapterGhost.h"

namespace shadeon::game {

// A story-chapter ghost: chase 10 m, scream 6 m, catch 1 m, and steers to the player in every frame it is alive
// (a wander pick holds only for its own frame); wanders over x 0..90, y 0..13, z 0..4.
// Waits 5 s before the first pick, then 0..19 s (random) after each.
class AIthree : public ChapterGhost {
public:
    AIthree() : ChapterGhost(ghostrules::kAIthree) {}
    static void describe(shadeon::ClassBuilder<AIthree>& c) { c.name("AIthree").base<ChapterGhost>(); }
};

}  // namespace shadeon::game
