#pragma once
#include "core/ClassBuilder.h"
#include "horror/GhostPursuer.h"

namespace shadeon::game {

// The story-chapter ghosts (AI, AItwo, AIthree): each has its own Alive flag and a full catch.
// Before the first frame: Alive <- true, Target <- "3 GUI Objs", Die <- "die",
// chongsheng <- "chongshengdian" (only active objects are found).
//
// The catch, in this order: Die on; zhujue moved in world space towards chongsheng's position by
// at most T metres, T being the scaled game time since the application started (so early in a run
// it moves only part of the way); aiziji, cam1 off; cam2 on; qita, ctl1, ctl2 off.
// It happens again in every frame the player stays within the catch radius.
class ChapterGhost : public GhostPursuer {
public:
    bool Alive = false;  // the ghost acts only while true; set true before the first frame
    ObjectRef Die;         // the death view
    ObjectRef chongsheng;  // the respawn point
    ObjectRef cam1, cam2, qita, ctl1, ctl2;

    static void describe(shadeon::ClassBuilder<ChapterGhost>& c) {
        c.name("ChapterGhost").base<GhostPursuer>();
        c.field("Alive", &ChapterGhost::Alive).field("Die", &ChapterGhost::Die);
        c.field("chongsheng", &ChapterGhost::chongsheng).field("cam1", &ChapterGhost::cam1);
        c.field("cam2", &ChapterGhost::cam2).field("qita", &ChapterGhost::qita);
        c.field("ctl1", &ChapterGhost::ctl1).field("ctl2", &ChapterGhost::ctl2);
    }

protected:
    using GhostPursuer::GhostPursuer;

    bool alive() const override { return Alive; }
    void wake() override;
    void catchPlayer() override;
};

}  // namespace shadeon::game
