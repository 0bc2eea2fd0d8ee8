#pragma once
#include <vector>

#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// A timed jump scare. While something is inside, the ghost and its wall show, the flashlight
// object goes off and the hand goes off; the two scare sounds start whenever the audio source is
// silent. Each enter and stay event, per collider, uses up one fixed physics step of the scare's
// 3 seconds (summed over all visits, never reset); once they are used up every event shows and
// hides the ghost again within the same step, which leaves it hidden and the flashlight on.
// Looked up before the first frame: ghost <- "GHOST1", ghostwall <- "ghostwall",
// SHOUDIAN <- "flashlight".
class ghostscary : public StoryTrigger {
public:
    ObjectRef ghost, ghostwall, SHOUDIAN, hand;
    // At least two; the first two are the scare sounds. Missing clips are skipped.
    std::vector<shadeon::AudioClipPtr> clips;
    shadeon::Ref<shadeon::AudioSource> audioSource;

    void onStart() override;
    void onVolumeEnter(shadeon::Collider&) override { scare(); }
    void onVolumeStay(shadeon::Collider&) override { scare(); }
    void onVolumeLeave(shadeon::Collider&) override;

    // Seconds of scare left. [Unit: s] Starts at 3; may go below 0.
    float timeLeft() const { return times; }

    static void describe(shadeon::ClassBuilder<ghostscary>& c) {
        c.name("ghostscary").base<StoryTrigger>();
        c.field("ghost", &ghostscary::ghost).field("ghostwall", &ghostscary::ghostwall);
        c.field("SHOUDIAN", &ghostscary::SHOUDIAN).field("hand", &ghostscary::hand);
        c.field("clips", &ghostscary::clips).field("audioSource", &ghostscary::audioSource);
    }

private:
    void scare();

    float times = 3;
};

}  // namespace shadeon::game
