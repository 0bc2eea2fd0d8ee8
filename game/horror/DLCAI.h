#pragma once
#include "core/ClassBuilder.h"
#include "horror/GhostPursuer.h"

namespace shadeon::game {

// The extra-chapter ghost: chase 5 m, scream 4.5 m, catch 1.1 m. All DLCAI ghosts share one Alive
// flag: every ghost's start sets it true, refuge zones (duobi) clear it while something is inside.
// While it is false the ghosts go on wandering but never chase. Wanders over x -28..-5,
// y -13..13, z -16..3; waits 1 s before the first pick and 5 s after each. A catch only switches
// aiziji off. Before the first frame: Target <- "3 GUI Objs" (only active objects are found).
class DLCAI : public GhostPursuer {
public:
    // Shared by all DLCAI ghosts; outlives scene loads. false until a ghost starts; the static
    // state reset puts it back to false.
    static bool Alive;

    DLCAI() : GhostPursuer(ghostrules::kDLCAI) {}
    static void describe(shadeon::ClassBuilder<DLCAI>& c) { c.name("DLCAI").base<GhostPursuer>(); }

protected:
    bool alive() const override { return Alive; }
    void wake() override;
    void catchPlayer() override { setActive(aiziji, false); }
};

}  // namespace shadeon::game
