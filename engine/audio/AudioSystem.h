#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "audio/AudioClipLoader.h"
#include "audio/AudioOutput.h"
#include "core/Subsystem.h"

namespace shadeon {

class AudioSource;
class World;

// Advances every playing audio source once per frame on the unscaled clock (at the start of
// the frame, up to that frame's unscaled start time), keeps the master volume,
// feeds the output and tells listeners when a sound starts and ends. While it exists it is the world's
// AudioSystem service and its clip loader the AudioClipLoader service.
class AudioSystem final : public Subsystem {
public:
    using SoundStartListener = std::function<void(const AudioSource&, const AudioClip&)>;

    // Without an output, the headless one is used.
    explicit AudioSystem(World& world, std::unique_ptr<AudioOutput> output = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    World& world() const { return world_; }
    AudioClipLoader& clips() { return clips_; }
    AudioOutput& output() { return *output_; }

    // [Limit: 0..1] Scales every voice; values outside are clamped, not a number reads as 0.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    // Called when a source's main clip or a one-shot begins to sound: at play(), at
    // playOverlapping(), or in the frame a delayed start becomes due. Not called when a looping
    // clip wraps around. Returns an id for removeSoundStartListener.
    int addSoundStartListener(SoundStartListener listener);
    void removeSoundStartListener(int id);
    // Called when a sound that started ends: its clip ran out, or the source stopped it (stop(),
    // a restart, a new clip), was disabled or went away. Returns an id for removeSoundEndListener.
    int addSoundEndListener(SoundStartListener listener);
    void removeSoundEndListener(int id) { removeSoundStartListener(id); }

    // Sources the system currently advances (those that play or wait).
    std::size_t activeSourceCount() const;

    void frameBegin(World& world) override;

private:
    friend class AudioSource;
    void track(AudioSource& source);
    void untrack(AudioSource& source);
    VoiceId startVoice(const AudioSource& source, const AudioClipPtr& clip, double position, float volume, float pitch,
                       bool loop);
    void notifyStart(const AudioSource& source, const AudioClip& clip) { notify(false, source, clip); }
    void notifyEnd(const AudioSource& source, const AudioClip& clip) { notify(true, source, clip); }
    void notify(bool end, const AudioSource& source, const AudioClip& clip);

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    AudioClipLoader clips_;
    float masterVolume_ = 1;
    double lastTime_ = 0;  // [Unit: s] unscaled start time of the frame last advanced to
    VoiceId nextVoice_ = 1;
    std::vector<AudioSource*> sources_;  // null where a source left during a pass
    struct Listener {
        int id;  // 0 once removed
        bool end;
        SoundStartListener fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    int notifying_ = 0;
    bool listenersRemoved_ = false;
};

}  // namespace shadeon
