#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// The office key: swaps the office glass and unlocks the final door; the found-it panel (huode)
// shows only while something is inside.
// Looked up before the first frame: ket1 <- "ket1", bangongshi1 <- "Glass2091", bangongshi2 <-
// "bangongshidezhuozi", bangongshi3 <- "Glass2092", enndoor1 <- "doorbashouZHONGYAO", enndoor2 <-
// "TriggerZHONGYAO".
class key1 : public StoryTrigger {
public:
    ObjectRef ket1, bangongshi1, bangongshi2, bangongshi3, enndoor1, enndoor2;
    ObjectRef huode;

    void onStart() override {
        ket1 = lookUp("ket1");
        bangongshi1 = lookUp("Glass2091");
        bangongshi2 = lookUp("bangongshidezhuozi");
        bangongshi3 = lookUp("Glass2092");
        enndoor1 = lookUp("doorbashouZHONGYAO");
        enndoor2 = lookUp("TriggerZHONGYAO");
        on({bangongshi3});
        off({ket1, huode, bangongshi1, enndoor1, enndoor2});
    }
    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override {
        off({huode});
        on({bangongshi1, bangongshi2});
        off({bangongshi3});
        on({enndoor1, enndoor2});
    }

    static void describe(shadeon::ClassBuilder<key1>& c) {
        c.name("key1").base<StoryTrigger>();
        c.field("ket1", &key1::ket1).field("bangongshi1", &key1::bangongshi1);
        c.field("bangongshi2", &key1::bangongshi2).field("bangongshi3", &key1::bangongshi3);
        c.field("enndoor1", &key1::enndoor1).field("enndoor2", &key1::enndoor2).field("huode", &key1::huode);
    }

private:
    void reveal() {
        on({huode, bangongshi1, bangongshi2});
        off({bangongshi3});
        on({enndoor1, enndoor2});
    }
};

}  // namespace shadeon::game
