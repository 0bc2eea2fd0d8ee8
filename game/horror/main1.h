#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Gives the ghosts their target (the object tagged "Dummy") and removes the "helpzuai" blocker for
// good; leaving changes nothing.
// Looked up before the first frame: AITarget <- "Dummy", ZUAI <- "helpzuai".
class main1 : public StoryTrigger {
public:
    ObjectRef AITarget, ZUAI;

    void onStart() override {
        AITarget = lookUp("Dummy");
        ZUAI = lookUp("helpzuai");
        off({AITarget});
        on({ZUAI});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    // Leaving changes nothing.

    static void describe(shadeon::ClassBuilder<main1>& c) {
        c.name("main1").base<StoryTrigger>();
        c.field("AITarget", &main1::AITarget).field("ZUAI", &main1::ZUAI);
    }

private:
    void reveal() {
        on({AITarget});
        off({ZUAI});
    }
};

}  // namespace shadeon::game
