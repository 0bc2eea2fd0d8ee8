#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The letter: unlocks the basement doors and the way down; its hand hint shows until something
// leaves.
// Looked up before the first frame: handtishi <- "handmain7".
class xin : public StoryTrigger {
public:
    ObjectRef handtishi, dixiadoor1, dixiadoor2, xiayilou;

    void onStart() override {
        handtishi = lookUp("handmain7");
        off({dixiadoor1, dixiadoor2});
        on({handtishi});
        off({xiayilou});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override {
        off({handtishi});
        on({dixiadoor1, dixiadoor2, xiayilou});
    }

    static void describe(shadeon::ClassBuilder<xin>& c) {
        c.name("xin").base<StoryTrigger>();
        c.field("handtishi", &xin::handtishi).field("dixiadoor1", &xin::dixiadoor1);
        c.field("dixiadoor2", &xin::dixiadoor2).field("xiayilou", &xin::xiayilou);
    }

private:
    void reveal() { on({handtishi, dixiadoor1, dixiadoor2, xiayilou}); }
};

}  // namespace shadeon::game
