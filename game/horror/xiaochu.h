/*
 * Turns one object off on enter, stay and leave alike, through a single helper.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Hides a main hint for good once something has entered.
class xiaochu : public StoryTrigger {
public:
    // There is no start step, so until the first event the object keeps whatever state it already
    // has.
    ObjectRef maintishi;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<xiaochu>& c) {
        c.name("xiaochu").base<StoryTrigger>();
        c.field("maintishi", &xiaochu::maintishi);
    }

private:
    void reveal() { off({maintishi}); }
};

}  // namespace shadeon::game
