#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Shows a hand hint (and hides last) while something is inside; leaving hides both.
class carmmmmm : public StoryTrigger {
public:
    ObjectRef handtishi, last;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({handtishi, last}); }

    static void describe(shadeon::ClassBuilder<carmmmmm>& c) {
        c.name("carmmmmm").base<StoryTrigger>();
        c.field("handtishi", &carmmmmm::handtishi).field("last", &carmmmmm::last);
    }

private:
    void reveal() {
        on({handtishi});
        off({last});
    }
};

}  // namespace shadeon::game
