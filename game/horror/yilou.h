#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// First floor: reveals the office door, the female ghost and her help text; the question panel
// shows only while something is inside.
// Looked up before the first frame: wenti <- "wenti", zi <- "nvguihelp", nvgui <- "nvgui3",
// bangongshimen1 <- "bangongshidezhuozi", bangongshimen2 <- "doorbashoubangongshikey",
// bangongshimen3 <- "Triggerbangongshikey", xiaochu <- "loudi".
class yilou : public StoryTrigger {
public:
    ObjectRef wenti, zi, nvgui, bangongshimen1, bangongshimen2, bangongshimen3;
    ObjectRef xiaochu;

    void onStart() override {
        wenti = lookUp("wenti");
        zi = lookUp("nvguihelp");
        nvgui = lookUp("nvgui3");
        bangongshimen1 = lookUp("bangongshidezhuozi");
        bangongshimen2 = lookUp("doorbashoubangongshikey");
        bangongshimen3 = lookUp("Triggerbangongshikey");
        xiaochu = lookUp("loudi");
        off({bangongshimen1, bangongshimen2, bangongshimen3, xiaochu, nvgui, zi, wenti});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({wenti}); }

    static void describe(shadeon::ClassBuilder<yilou>& c) {
        c.name("yilou").base<StoryTrigger>();
        c.field("wenti", &yilou::wenti).field("zi", &yilou::zi).field("nvgui", &yilou::nvgui);
        c.field("bangongshimen1", &yilou::bangongshimen1).field("bangongshimen2", &yilou::bangongshimen2);
        c.field("bangongshimen3", &yilou::bangongshimen3).field("xiaochu", &yilou::xiaochu);
    }

private:
    void reveal() {
        on({nvgui, bangongshimen1, bangongshimen2, bangongshimen3, zi, wenti, xiaochu});
    }
};

}  // namespace shadeon::game
