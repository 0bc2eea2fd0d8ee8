#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// A figure (guiren) and a wall (qiang) that show while something is inside; leaving hides both.
class xinlikongju : public StoryTrigger {
public:
    ObjectRef guiren, qiang;

    void onStart() override {
        on({qiang});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({guiren, qiang}); }

    static void describe(shadeon::ClassBuilder<xinlikongju>& c) {
        c.name("xinlikongju").base<StoryTrigger>();
        c.field("guiren", &xinlikongju::guiren).field("qiang", &xinlikongju::qiang);
    }

private:
    void reveal() { on({guiren, qiang}); }
};

}  // namespace shadeon::game
