#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"
#include "math/Vec3.h"

namespace shadeon::game {

// Moves a ghost out of the way: while something is inside, the object tagged "Dummy" (rgzn) is
// held at a far point, the phone and the second female ghost are hidden; leaving also hides the
// wall. Every stay puts "Dummy" back, so it cannot move away while the volume is occupied.
// Looked up before the first frame: ncgui2 <- "nvgui2", rgzn <- "Dummy", phone <- "suiphone",
// wall <- "wallxiaoshigui".
class ghostwall : public StoryTrigger {
public:
    // Where "Dummy" is held. [Unit: m, world space]
    static constexpr shadeon::Vec3 kDummyPlace{35, 10, 0};

    ObjectRef ncgui2, rgzn, phone, wall;

    void onStart() override;
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({ncgui2, wall, phone}); }

    static void describe(shadeon::ClassBuilder<ghostwall>& c) {
        c.name("ghostwall").base<StoryTrigger>();
        c.field("ncgui2", &ghostwall::ncgui2).field("rgzn", &ghostwall::rgzn).field("phone", &ghostwall::phone);
        c.field("wall", &ghostwall::wall);
    }

private:
    void reveal();
};

}  // namespace shadeon::game
