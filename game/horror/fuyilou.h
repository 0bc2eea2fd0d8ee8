/*
 * Drives two groups of ten object references from one trigger volume. Start-up sets both groups to
 * their initial state, and enter, stay and leave all run the same switch. That switch sets fixed
 * states instead of toggling, so repeating it is harmless and no flag has to record that the swap
 * took place.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Scenery swap: the removable set shows until something enters, then the kept set replaces it for
// good.
class fuyilou : public StoryTrigger {
public:
    // No look-up fills these slots. A further slot has to be declared here, registered in
    // describe() and added to the lists in both onStart() and reveal().
    ObjectRef quxiao1, quxiao2, quxiao3, quxiao4, quxiao5, quxiao6;
    ObjectRef quxiao7, quxiao8, quxiao9, quxiao10, baoliu1, baoliu2;
    ObjectRef baoliu3, baoliu4, baoliu5, baoliu6, baoliu7, baoliu8;
    ObjectRef baoliu9, baoliu10;

    void onStart() override {
        on({quxiao1, quxiao2, quxiao3, quxiao4, quxiao5, quxiao6, quxiao7, quxiao8, quxiao9, quxiao10});
        off({baoliu1, baoliu2, baoliu3, baoliu4, baoliu5, baoliu6, baoliu7, baoliu8, baoliu9, baoliu10});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    // Repeats the swap while the volume is occupied, which overrides any other script that
    // switches these objects back.
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    // Leaving reveals again instead of restoring the first set, which keeps the swap one-way.
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<fuyilou>& c) {
        c.name("fuyilou").base<StoryTrigger>();
        c.field("quxiao1", &fuyilou::quxiao1).field("quxiao2", &fuyilou::quxiao2);
        c.field("quxiao3", &fuyilou::quxiao3).field("quxiao4", &fuyilou::quxiao4);
        c.field("quxiao5", &fuyilou::quxiao5).field("quxiao6", &fuyilou::quxiao6);
        c.field("quxiao7", &fuyilou::quxiao7).field("quxiao8", &fuyilou::quxiao8);
        c.field("quxiao9", &fuyilou::quxiao9).field("quxiao10", &fuyilou::quxiao10);
        c.field("baoliu1", &fuyilou::baoliu1).field("baoliu2", &fuyilou::baoliu2);
        c.field("baoliu3", &fuyilou::baoliu3).field("baoliu4", &fuyilou::baoliu4);
        c.field("baoliu5", &fuyilou::baoliu5).field("baoliu6", &fuyilou::baoliu6);
        c.field("baoliu7", &fuyilou::baoliu7).field("baoliu8", &fuyilou::baoliu8);
        c.field("baoliu9", &fuyilou::baoliu9).field("baoliu10", &fuyilou::baoliu10);
    }

private:
    void reveal() {
        off({quxiao1, quxiao2, quxiao3, quxiao4, quxiao5, quxiao6, quxiao7, quxiao8, quxiao9, quxiao10});
        on({baoliu1, baoliu2, baoliu3, baoliu4, baoliu5, baoliu6, baoliu7, baoliu8, baoliu9, baoliu10});
    }
};

}  // namespace shadeon::game
