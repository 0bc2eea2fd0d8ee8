#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// A locked door's note: shows while something is inside; leaving also hides handMAIN1.
// Looked up before the first frame: SHUOMING <- "doorlock".
class DOORLOCK : public StoryTrigger {
public:
    ObjectRef SHUOMING, handMAIN1;

    void onStart() override {
        SHUOMING = lookUp("doorlock");
        off({SHUOMING});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({SHUOMING, handMAIN1}); }

    static void describe(shadeon::ClassBuilder<DOORLOCK>& c) {
        c.name("DOORLOCK").base<StoryTrigger>();
        c.field("SHUOMING", &DOORLOCK::SHUOMING).field("handMAIN1", &DOORLOCK::handMAIN1);
    }

private:
    void reveal() { on({SHUOMING}); }
};

}  // namespace shadeon::game
