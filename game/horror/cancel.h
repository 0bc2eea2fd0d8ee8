#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Hides a hint panel (infe) and the script's own marker (zijio) for good once something has
// entered.
class cancel : public StoryTrigger {
public:
    ObjectRef infe, zijio;

    void onStart() override {
        on({zijio});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<cancel>& c) {
        c.name("cancel").base<StoryTrigger>();
        c.field("infe", &cancel::infe).field("zijio", &cancel::zijio);
    }

private:
    void reveal() { off({infe, zijio}); }
};

}  // namespace shadeon::game
