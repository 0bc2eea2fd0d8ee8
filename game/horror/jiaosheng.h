#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The footsteps scene: shows the key (yaoshi) and its note (infor) and hides the script's own
// object (ziji). Its stay also stops the game clock (game-time scale 0) and shows the cursor,
// which pauses the game until something sets the scale back (Sstart); with the clock stopped no
// physics step runs, so no further stay or leave of any script follows.
class jiaosheng : public StoryTrigger {
public:
    ObjectRef yaoshi, infor, ziji;

    void onStart() override;
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override;
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<jiaosheng>& c) {
        c.name("jiaosheng").base<StoryTrigger>();
        c.field("yaoshi", &jiaosheng::yaoshi).field("infor", &jiaosheng::infor).field("ziji", &jiaosheng::ziji);
    }

private:
    void reveal();
};

}  // namespace shadeon::game
