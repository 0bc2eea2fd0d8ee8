/*
 * Ties one object's visibility to trigger events, without counting the colliders inside.
 */
#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Shows guizi1 while something is inside the volume.
class guizi : public StoryTrigger {
public:
    ObjectRef guizi1;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    // If one of two colliders leaves, the object is hidden until the other's next stay shows it
    // again.
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { off({guizi1}); }

    static void describe(shadeon::ClassBuilder<guizi>& c) {
        c.name("guizi").base<StoryTrigger>();
        c.field("guizi1", &guizi::guizi1);
    }

private:
    void reveal() { on({guizi1}); }
};

}  // namespace shadeon::game
