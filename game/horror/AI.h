#pragma once
#include "core/ClassBuilder.h"
#include "horror/ChapterGhost.h"

namespace shadeon::game {

// A story-chapter ghost: chase 5 m, scream 4.5 m, catch 1.1 m; wanders over x 0..90, y 0..14, z 0..4.
// Waits 5 s before the first pick, then 0..19 s (random) after each.
class AI : public ChapterGhost {
public:
    AI() : ChapterGhost(ghostrules::kAI) {}
    static void describe(shadeon::ClassBuilder<AI>& c) { c.name("AI").base<ChapterGhost>(); }
};

}  // namespace shadeon::game
