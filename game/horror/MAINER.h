/*
 * Switches a door scene between two sets of objects as colliders enter, stay in and leave a
 * volume. Entering and staying both go through reveal(), which can repeat safely because it only
 * sets fixed on and off states. Leaving keeps the swap and hides just the hint, and only onStart
 * restores the first set.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Swaps the door for its ghost version and releases NVGUI4; the hand hint shows only while
// something is inside.
class MAINER : public StoryTrigger {
public:
    ObjectRef NVGUI4, CHUFA1, DOORBENTI, DOORCHUFA, handinf;

    void onStart() override {
        off({CHUFA1});
        on({DOORBENTI});
        off({NVGUI4});
        on({DOORCHUFA});
        off({handinf});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override {
        on({NVGUI4, CHUFA1});
        off({DOORBENTI, DOORCHUFA});
        // If two colliders are inside and one leaves, the hint goes off here until the other's
        // next stay event shows it again.
        off({handinf});
    }

    static void describe(shadeon::ClassBuilder<MAINER>& c) {
        c.name("MAINER").base<StoryTrigger>();
        c.field("NVGUI4", &MAINER::NVGUI4).field("CHUFA1", &MAINER::CHUFA1).field("DOORBENTI", &MAINER::DOORBENTI);
        c.field("DOORCHUFA", &MAINER::DOORCHUFA).field("handinf", &MAINER::handinf);
    }

private:
    void reveal() {
        on({NVGUI4, CHUFA1});
        off({DOORBENTI, DOORCHUFA});
        on({handinf});
    }
};

}  // namespace shadeon::game
