#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The watch hint: shows from the start and while something is inside; leaving hides it.
// Looked up before the first frame: handtishi <- "handmain5".
class watch : public StoryTrigger {
public:
    ObjectRef handtishi;

    void onStart() override {
        handtishi = lookUp("handmain5");
        on({handtishi});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({handtishi}); }

    static void describe(shadeon::ClassBuilder<watch>& c) {
        c.name("watch").base<StoryTrigger>();
        c.field("handtishi", &watch::handtishi);
    }

private:
    void reveal() { on({handtishi}); }
};

}  // namespace shadeon::game
