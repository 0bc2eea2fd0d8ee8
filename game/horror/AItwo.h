#pragma once
#include "core/ClassBuilder.h"
#include "horror/ChapterGhost.h"

namespace shadeon::game {

// A story-chapter ghost: chase 10 m, scream 6 m, catch 1 m; wanders over x 0..90, y 0..13, z 0..4.
// Waits 5 s before the first pick, then 0..19 s (random) after each.
class AItwo : public ChapterGhost {
public:
    AItwo() : ChapterGhost(ghostrules::kAItwo) {}
    static void describe(shadeon::ClassBuilder<AItwo>& c) { c.name("AItwo").base<ChapterGhost>(); }
};

}  // namespace shadeon::game
