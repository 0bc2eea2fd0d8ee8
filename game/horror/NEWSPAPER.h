#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The newspaper: its text shows while something is inside; leaving reveals the first key.
// Looked up before the first frame: Xxinwen <- "handmain3", key1 <- "KEY1".
class NEWSPAPER : public StoryTrigger {
public:
    ObjectRef Xxinwen, key1;

    void onStart() override {
        Xxinwen = lookUp("handmain3");
        key1 = lookUp("KEY1");
        off({key1, Xxinwen});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override {
        off({Xxinwen});
        on({key1});
    }

    static void describe(shadeon::ClassBuilder<NEWSPAPER>& c) {
        c.name("NEWSPAPER").base<StoryTrigger>();
        c.field("Xxinwen", &NEWSPAPER::Xxinwen).field("key1", &NEWSPAPER::key1);
    }

private:
    void reveal() { on({Xxinwen}); }
};

}  // namespace shadeon::game
