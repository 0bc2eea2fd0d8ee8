#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// One-way swap at the end of a stretch: MME1 shows and MME2 goes.
class SUCCESS : public StoryTrigger {
public:
    ObjectRef MME1, MME2;

    void onStart() override {
        off({MME1});
        on({MME2});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<SUCCESS>& c) {
        c.name("SUCCESS").base<StoryTrigger>();
        c.field("MME1", &SUCCESS::MME1).field("MME2", &SUCCESS::MME2);
    }

private:
    void reveal() {
        on({MME1});
        off({MME2});
    }
};

}  // namespace shadeon::game
