#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The book: unlocks the two xinli doors and swaps the door locks; its text panel shows only while
// something is inside.
// Looked up before the first frame: xinli1 <- "doorbashouxinli1", xinli2 <- "Triggerxinli1",
// xinli3 <- "doorbashouxinli2", xinli4 <- "Triggerxinli2", Xiaoshi <- "handmain1", handtishi <-
// "hand00002".
class book : public StoryTrigger {
public:
    ObjectRef xinli1, xinli2, xinli3, xinli4, Xiaoshi, handtishi;
    ObjectRef doorlok1, doorlok2;

    void onStart() override {
        xinli1 = lookUp("doorbashouxinli1");
        xinli2 = lookUp("Triggerxinli1");
        xinli3 = lookUp("doorbashouxinli2");
        xinli4 = lookUp("Triggerxinli2");
        Xiaoshi = lookUp("handmain1");
        handtishi = lookUp("hand00002");
        off({xinli1, xinli2, xinli3, xinli4, Xiaoshi});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({Xiaoshi, handtishi}); }

    static void describe(shadeon::ClassBuilder<book>& c) {
        c.name("book").base<StoryTrigger>();
        c.field("xinli1", &book::xinli1).field("xinli2", &book::xinli2).field("xinli3", &book::xinli3);
        c.field("xinli4", &book::xinli4).field("Xiaoshi", &book::Xiaoshi).field("handtishi", &book::handtishi);
        c.field("doorlok1", &book::doorlok1).field("doorlok2", &book::doorlok2);
    }

private:
    void reveal() {
        off({doorlok1});
        on({doorlok2, Xiaoshi, xinli1, xinli2, xinli3, xinli4});
        off({handtishi});
    }
};

}  // namespace shadeon::game
