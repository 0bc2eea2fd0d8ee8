#pragma once
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace shadeon {
class AudioSource;
}

namespace shadeon::game {

// The sounds of a door: five slots keyed by the names the trigger zones pass. "opening" and
// "closing" are asked for when a move starts, "opened" and "closed" right after (their Offset
// places them later), "locked" while the button is held in a zone whose other conditions fail.
// Keys are compared exactly; any other key plays nothing. Each slot plays on its own audio
// source, added to the door object when it is created, so a repeated request restarts only
// that slot.
class DoorSound : public shadeon::Behaviour {
public:
    // ---- designer-set, per slot: clip, volume [Limit: 0..1], pitch [Limit: 0.1..3] and the
    // delay between request and playback [Unit: s] [Limit: 0..1]
    shadeon::AudioClipPtr OpeningClip;
    float OpeningVolume = 1, OpeningPitch = 1, OpeningOffset = 0;
    shadeon::AudioClipPtr OpenedClip;
    float OpenedVolume = 1, OpenedPitch = 1, OpenedOffset = 0;
    shadeon::AudioClipPtr ClosingClip;
    float ClosingVolume = 1, ClosingPitch = 1, ClosingOffset = 0;
    shadeon::AudioClipPtr ClosedClip;
    float ClosedVolume = 1, ClosedPitch = 1, ClosedOffset = 0;
    shadeon::AudioClipPtr LockedClip;
    float LockedVolume = 1, LockedPitch = 1, LockedOffset = 0;

    // ---- working state
    // Each slot's own player, created at start-up.
    shadeon::Ref<shadeon::AudioSource> OpeningSource, OpenedSource, ClosingSource, ClosedSource, LockedSource;
    // The editor preview's two players and the pair of clips it plays.
    shadeon::Ref<shadeon::AudioSource> _previewSourceOne, _previewSourceTwo;
    std::vector<shadeon::AudioClipPtr> AdClips{nullptr, nullptr};

    // Plays the slot of `name` through its own source after the slot's Offset, restarting it when
    // it already plays or waits.
    void Play(const std::string& name);
    // Editor preview of a slot pair in sequence: "Open" (opening, then opened), "Close" or "Lock".
    // Two preview sources are added and removed again once both have finished.
    void Preview(const std::string& mode);

    void onCreate() override;

    static void describe(shadeon::ClassBuilder<DoorSound>& c);

private:
    struct Slot {
        shadeon::AudioClipPtr* clip;
        float* volume;
        float* pitch;
        float* offset;
        shadeon::Ref<shadeon::AudioSource>* source;
    };
    // The slot of a key, or none.
    bool slotOf(const std::string& name, Slot& out);
    Slot slot(int index);
    static shadeon::Routine previewRoutine(shadeon::Ref<DoorSound> self);
};

}  // namespace shadeon::game
