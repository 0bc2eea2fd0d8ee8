/*
 * Switches one fixed set of objects as a group. The start step turns the whole set on, and the
 * enter, stay and leave events share one helper that turns the same set off. No event turns it
 * back on, so the change is one-way once the start step has run.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Scenery removal: twenty objects show until something enters, then are gone for good. The
// twentieth field is quxiao110.
class tongyong1 : public StoryTrigger {
public:
    // An object added here must also go into the lists in onStart, describe and reveal; left out
    // of reveal, it would stay shown after something enters.
    ObjectRef quxiao1, quxiao2, quxiao3, quxiao4, quxiao5, quxiao6;
    ObjectRef quxiao7, quxiao8, quxiao9, quxiao10, quxiao11, quxiao12;
    ObjectRef quxiao13, quxiao14, quxiao15, quxiao16, quxiao17, quxiao18;
    ObjectRef quxiao19, quxiao110;

    void onStart() override {
        on({quxiao1, quxiao2, quxiao3, quxiao4, quxiao5, quxiao6, quxiao7, quxiao8, quxiao9, quxiao10, quxiao11,
            quxiao12, quxiao13, quxiao14, quxiao15, quxiao16, quxiao17, quxiao18, quxiao19, quxiao110});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    // Stay events repeat the removal, so an object switched on elsewhere in the meantime is hidden
    // again while something is inside.
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<tongyong1>& c) {
        c.name("tongyong1").base<StoryTrigger>();
        c.field("quxiao1", &tongyong1::quxiao1).field("quxiao2", &tongyong1::quxiao2);
        c.field("quxiao3", &tongyong1::quxiao3).field("quxiao4", &tongyong1::quxiao4);
        c.field("quxiao5", &tongyong1::quxiao5).field("quxiao6", &tongyong1::quxiao6);
        c.field("quxiao7", &tongyong1::quxiao7).field("quxiao8", &tongyong1::quxiao8);
        c.field("quxiao9", &tongyong1::quxiao9).field("quxiao10", &tongyong1::quxiao10);
        c.field("quxiao11", &tongyong1::quxiao11).field("quxiao12", &tongyong1::quxiao12);
        c.field("quxiao13", &tongyong1::quxiao13).field("quxiao14", &tongyong1::quxiao14);
        c.field("quxiao15", &tongyong1::quxiao15).field("quxiao16", &tongyong1::quxiao16);
        c.field("quxiao17", &tongyong1::quxiao17).field("quxiao18", &tongyong1::quxiao18);
        c.field("quxiao19", &tongyong1::quxiao19).field("quxiao110", &tongyong1::quxiao110);
    }

private:
    void reveal() {
        off({quxiao1, quxiao2, quxiao3, quxiao4, quxiao5, quxiao6, quxiao7, quxiao8, quxiao9, quxiao10, quxiao11,
             quxiao12, quxiao13, quxiao14, quxiao15, quxiao16, quxiao17, quxiao18, quxiao19, quxiao110});
    }
};

}  // namespace shadeon::game
