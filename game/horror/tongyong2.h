/*
 * Keeps a fixed set of objects in one common state and flips it by volume events. Start hides the
 * set; enter, stay and leave go through the same helper, which shows it and keeps no flag of
 * having run. With no hiding outside the start step, leaving the volume does not undo the reveal.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Scenery reveal: twenty objects are hidden until something enters, then show for good. The
// twentieth field is baoliu110.
class tongyong2 : public StoryTrigger {
public:
    // The set is listed again in onStart, describe and reveal; a new object missing from onStart
    // would keep its scene state and could show too early.
    ObjectRef baoliu1, baoliu2, baoliu3, baoliu4, baoliu5, baoliu6;
    ObjectRef baoliu7, baoliu8, baoliu9, baoliu10, baoliu11, baoliu12;
    ObjectRef baoliu13, baoliu14, baoliu15, baoliu16, baoliu17, baoliu18;
    ObjectRef baoliu19, baoliu110;

    void onStart() override {
        off({baoliu1, baoliu2, baoliu3, baoliu4, baoliu5, baoliu6, baoliu7, baoliu8, baoliu9, baoliu10, baoliu11,
             baoliu12, baoliu13, baoliu14, baoliu15, baoliu16, baoliu17, baoliu18, baoliu19, baoliu110});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    // Leaving reveals too, so the set ends up shown even if something else hid it after the last
    // stay.
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<tongyong2>& c) {
        c.name("tongyong2").base<StoryTrigger>();
        c.field("baoliu1", &tongyong2::baoliu1).field("baoliu2", &tongyong2::baoliu2);
        c.field("baoliu3", &tongyong2::baoliu3).field("baoliu4", &tongyong2::baoliu4);
        c.field("baoliu5", &tongyong2::baoliu5).field("baoliu6", &tongyong2::baoliu6);
        c.field("baoliu7", &tongyong2::baoliu7).field("baoliu8", &tongyong2::baoliu8);
        c.field("baoliu9", &tongyong2::baoliu9).field("baoliu10", &tongyong2::baoliu10);
        c.field("baoliu11", &tongyong2::baoliu11).field("baoliu12", &tongyong2::baoliu12);
        c.field("baoliu13", &tongyong2::baoliu13).field("baoliu14", &tongyong2::baoliu14);
        c.field("baoliu15", &tongyong2::baoliu15).field("baoliu16", &tongyong2::baoliu16);
        c.field("baoliu17", &tongyong2::baoliu17).field("baoliu18", &tongyong2::baoliu18);
        c.field("baoliu19", &tongyong2::baoliu19).field("baoliu110", &tongyong2::baoliu110);
    }

private:
    void reveal() {
        // This list must match the one in onStart: an object hidden there but missing here would
        // stay hidden.
        on({baoliu1, baoliu2, baoliu3, baoliu4, baoliu5, baoliu6, baoliu7, baoliu8, baoliu9, baoliu10, baoliu11,
            baoliu12, baoliu13, baoliu14, baoliu15, baoliu16, baoliu17, baoliu18, baoliu19, baoliu110});
    }
};

}  // namespace shadeon::game
