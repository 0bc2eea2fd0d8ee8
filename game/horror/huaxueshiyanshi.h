#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The chemistry laboratory: unlocks the two huaxue doors and swaps the newspapers; the book text
// shows only while something is inside.
// Looked up before the first frame: gaisidebook <- "xinlimain111", huaxue1 <- "doorbashouhuaxue1",
// huaxue2 <- "Triggerhuaxue1", huaxue3 <- "doorbashouhuaxue2", huaxue4 <- "Triggerhuaxue2".
class huaxueshiyanshi : public StoryTrigger {
public:
    ObjectRef gaisidebook, huaxue1, huaxue2, huaxue3, huaxue4, baozhi1;
    ObjectRef baozhi2;

    void onStart() override {
        gaisidebook = lookUp("xinlimain111");
        huaxue1 = lookUp("doorbashouhuaxue1");
        huaxue2 = lookUp("Triggerhuaxue1");
        huaxue3 = lookUp("doorbashouhuaxue2");
        huaxue4 = lookUp("Triggerhuaxue2");
        off({huaxue1, huaxue2, huaxue3, huaxue4, gaisidebook});
        on({baozhi1});
        off({baozhi2});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({gaisidebook}); }

    static void describe(shadeon::ClassBuilder<huaxueshiyanshi>& c) {
        c.name("huaxueshiyanshi").base<StoryTrigger>();
        c.field("gaisidebook", &huaxueshiyanshi::gaisidebook).field("huaxue1", &huaxueshiyanshi::huaxue1);
        c.field("huaxue2", &huaxueshiyanshi::huaxue2).field("huaxue3", &huaxueshiyanshi::huaxue3);
        c.field("huaxue4", &huaxueshiyanshi::huaxue4).field("baozhi1", &huaxueshiyanshi::baozhi1);
        c.field("baozhi2", &huaxueshiyanshi::baozhi2);
    }

private:
    void reveal() {
        on({huaxue1, huaxue2, huaxue3, huaxue4, gaisidebook});
        off({baozhi1});
        on({baozhi2});
    }
};

}  // namespace shadeon::game
