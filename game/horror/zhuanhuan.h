/*
 * Reapplies one fixed on/off pattern to a set of scene objects on each frame, without reading any
 * state or waiting for an event.
 */
#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "horror/Switches.h"

namespace shadeon::game {

// Holds ten objects in a fixed pattern, every frame: 4, 7, 8 and 10 on, the others off.
class zhuanhuan : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> mmmproject1, mmmproject2, mmmproject3, mmmproject4, mmmproject5;
    shadeon::Ref<shadeon::SceneObject> mmmproject6, mmmproject7, mmmproject8, mmmproject9, mmmproject10;

    // Because the pattern is written again each frame, a change another script makes to one of
    // these objects lasts only until the next run of this method.
    void onFrame() override {
        using namespace horrorfx;
        // Each field sits in exactly one call, so the order matters only if two fields refer to
        // the same object; the later call then decides.
        switchOff({mmmproject1, mmmproject2, mmmproject3});
        switchOn({mmmproject4});
        switchOff({mmmproject5, mmmproject6});
        switchOn({mmmproject7, mmmproject8});
        switchOff({mmmproject9});
        switchOn({mmmproject10});
    }

    static void describe(shadeon::ClassBuilder<zhuanhuan>& c) {
        c.name("zhuanhuan").base<shadeon::Behaviour>();
        c.field("mmmproject1", &zhuanhuan::mmmproject1).field("mmmproject2", &zhuanhuan::mmmproject2);
        c.field("mmmproject3", &zhuanhuan::mmmproject3).field("mmmproject4", &zhuanhuan::mmmproject4);
        c.field("mmmproject5", &zhuanhuan::mmmproject5).field("mmmproject6", &zhuanhuan::mmmproject6);
        c.field("mmmproject7", &zhuanhuan::mmmproject7).field("mmmproject8", &zhuanhuan::mmmproject8);
        c.field("mmmproject9", &zhuanhuan::mmmproject9).field("mmmproject10", &zhuanhuan::mmmproject10);
    }
};

}  // namespace shadeon::game
