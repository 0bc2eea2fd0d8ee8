#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Starts a sound object and swaps two further objects for good; switches its own object (ziji)
// off.
class chufasound : public StoryTrigger {
public:
    ObjectRef sound, ziji, qita1t, qita2f;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<chufasound>& c) {
        c.name("chufasound").base<StoryTrigger>();
        c.field("sound", &chufasound::sound).field("ziji", &chufasound::ziji).field("qita1t", &chufasound::qita1t);
        c.field("qita2f", &chufasound::qita2f);
    }

private:
    void reveal() {
        on({sound});
        off({ziji});
        on({qita1t});
        off({qita2f});
    }
};

}  // namespace shadeon::game
