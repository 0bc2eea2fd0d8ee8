#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Releases a ghost for good: shows ghostnvgui and removes the wall that held it back.
class chufa : public StoryTrigger {
public:
    ObjectRef ghostnvgui, zijiwall;

    void onStart() override {
        on({zijiwall});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<chufa>& c) {
        c.name("chufa").base<StoryTrigger>();
        c.field("ghostnvgui", &chufa::ghostnvgui).field("zijiwall", &chufa::zijiwall);
    }

private:
    void reveal() {
        on({ghostnvgui});
        off({zijiwall});
    }
};

}  // namespace shadeon::game
