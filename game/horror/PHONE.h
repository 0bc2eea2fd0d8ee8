#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The phone: unlocks the two duomeiti doors; leaving brings up the ghost wall and hides the phone
// panel.
// Looked up before the first frame: ghostwall <- "wallxiaoshigui", shouanniu <- "handmain4",
// duomeiti1 <- "doorbashouduomeiti", duomeiti2 <- "Triggerduomeiti", duomeiti3 <-
// "doorbashouduomeiti2", duomeiti4 <- "Triggerduomeiti2".
class PHONE : public StoryTrigger {
public:
    ObjectRef ghostwall, shouanniu, duomeiti1, duomeiti2, duomeiti3, duomeiti4;
    ObjectRef baozhia, baozhib;

    void onStart() override {
        ghostwall = lookUp("wallxiaoshigui");
        shouanniu = lookUp("handmain4");
        off({shouanniu});
        duomeiti1 = lookUp("doorbashouduomeiti");
        duomeiti2 = lookUp("Triggerduomeiti");
        duomeiti3 = lookUp("doorbashouduomeiti2");
        duomeiti4 = lookUp("Triggerduomeiti2");
        off({duomeiti1, duomeiti2, duomeiti3, duomeiti4, ghostwall});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override {
        off({shouanniu});
        on({ghostwall});
        off({baozhia, baozhib});
    }

    static void describe(shadeon::ClassBuilder<PHONE>& c) {
        c.name("PHONE").base<StoryTrigger>();
        c.field("ghostwall", &PHONE::ghostwall).field("shouanniu", &PHONE::shouanniu);
        c.field("duomeiti1", &PHONE::duomeiti1).field("duomeiti2", &PHONE::duomeiti2);
        c.field("duomeiti3", &PHONE::duomeiti3).field("duomeiti4", &PHONE::duomeiti4);
        c.field("baozhia", &PHONE::baozhia).field("baozhib", &PHONE::baozhib);
    }

private:
    void reveal() {
        on({duomeiti1, duomeiti2, duomeiti3, duomeiti4, shouanniu});
        off({baozhia, baozhib});
    }
};

}  // namespace shadeon::game
