#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Shows a ghost while something is inside; leaving hides the ghost and the script's own object
// (ziji).
class ghostscr : public StoryTrigger {
public:
    ObjectRef ghost, ziji;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({ghost, ziji}); }

    static void describe(shadeon::ClassBuilder<ghostscr>& c) {
        c.name("ghostscr").base<StoryTrigger>();
        c.field("ghost", &ghostscr::ghost).field("ziji", &ghostscr::ziji);
    }

private:
    void reveal() { on({ghost}); }
};

}  // namespace shadeon::game
