#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Removes the female ghost (the object tagged "nvgui3") and swaps two glass panes for good.
// Looked up before the first frame: nvgui <- "nvgui3".
class xiaochunvgui : public StoryTrigger {
public:
    ObjectRef nvgui, glass1, glass2;

    void onStart() override {
        nvgui = lookUp("nvgui3");
        off({nvgui, glass1});
        on({glass2});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<xiaochunvgui>& c) {
        c.name("xiaochunvgui").base<StoryTrigger>();
        c.field("nvgui", &xiaochunvgui::nvgui).field("glass1", &xiaochunvgui::glass1);
        c.field("glass2", &xiaochunvgui::glass2);
    }

private:
    void reveal() {
        off({nvgui});
        on({glass1});
        off({glass2});
    }
};

}  // namespace shadeon::game
