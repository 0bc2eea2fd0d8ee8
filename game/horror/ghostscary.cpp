/*
 * Runs the scare from trigger events alone, so its time budget stands still while the volume is
 * empty.
 */
#include "horror/ghostscary.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

void ghostscary::onStart() {
    ghost = lookUp("GHOST1");
    ghostwall = lookUp("ghostwall");
    SHOUDIAN = lookUp("flashlight");
    // Must follow the look-ups, which find only active objects.
    off({ghost, ghostwall});
    on({SHOUDIAN});
}

void ghostscary::onVolumeLeave(shadeon::Collider&) {
    off({ghostwall});
    on({SHOUDIAN});
    off({ghost, hand});
}

void ghostscary::scare() {
    on({ghost});
    off({SHOUDIAN});
    on({ghostwall});
    off({hand});
    // Playback is tested once, before the loop, so the first clip does not block the second.
    if (shadeon::AudioSource* source = audioSource; source && !source->isPlaying())
        for (std::size_t i = 0; i < 2 && i < clips.size(); ++i)
            if (clips[i]) source->playOverlapping(clips[i]);
    // These events run in the physics steps: the step time is the fixed step.
    times -= world().time().fixedStep();
    // With a fixed step of 0.02 s, one collider uses up the 3 seconds in about 150 events.
    if (times < 0) {
        off({ghost, ghostwall});
        on({SHOUDIAN});
        off({hand});
    }
}

}  // namespace shadeon::game
