#pragma once
#include "core/Behaviour.h"
#include "horror/DLCAI.h"
#include "physics/VolumeListener.h"

namespace shadeon::game {

// The refuge zone, on an object with a trigger volume: while any collider is inside (whatever it
// is, a ghost included) the extra-chapter ghosts only wander. Entering, and every physics step
// of staying, clears DLCAI::Alive; leaving sets it again (even if another collider is still
// inside: its next stay clears it once more).
class duobi : public shadeon::Behaviour, public shadeon::VolumeListener {
public:
    void onVolumeEnter(shadeon::Collider&) override { DLCAI::Alive = false; }
    void onVolumeStay(shadeon::Collider&) override { DLCAI::Alive = false; }
    void onVolumeLeave(shadeon::Collider&) override { DLCAI::Alive = true; }

    static void describe(shadeon::ClassBuilder<duobi>& c) { c.name("duobi").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
