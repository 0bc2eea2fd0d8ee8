#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// End of a chapter: shows the success panel (the object tagged "Success") and hides the other
// views for good.
// Looked up before the first frame: chenggongtaotuo <- "Success".
class enter : public StoryTrigger {
public:
    ObjectRef chenggongtaotuo, qita1, qita2, qita3;

    void onStart() override {
        chenggongtaotuo = lookUp("Success");
        off({chenggongtaotuo});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<enter>& c) {
        c.name("enter").base<StoryTrigger>();
        c.field("chenggongtaotuo", &enter::chenggongtaotuo).field("qita1", &enter::qita1);
        c.field("qita2", &enter::qita2).field("qita3", &enter::qita3);
    }

private:
    void reveal() {
        on({chenggongtaotuo});
        off({qita1, qita2, qita3});
    }
};

}  // namespace shadeon::game
