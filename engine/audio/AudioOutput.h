#pragma once
#include <cstdint>

#include "audio/AudioClip.h"

namespace shadeon {

class AudioSource;

using VoiceId = std::uint64_t;

// One clip sounding: the main playback of a source or one of its overlapping one-shots.
struct Voice {
    VoiceId id = 0;
    const AudioSource* source = nullptr;
    AudioClipPtr clip;
    double position = 0;  // [Unit: s] where in the clip it begins
    float volume = 1;     // [Limit: 0..1] source volume × one-shot scale × master volume
    float pitch = 1;      // playback speed factor [Limit: > 0]
    bool loop = false;
};

// Where the audio system's voices go: a live mixer turns them into sound; the headless output
// only keeps time. Every call comes from the main thread, inside AudioSystem's frame step or a
// script's call on a source.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A voice begins to sound at voice.position of its clip.
    virtual void voiceStarted(const Voice& voice) = 0;
    // Its effective volume or pitch changed since it started or last changed.
    virtual void voiceChanged(VoiceId id, float volume, float pitch) = 0;
    // It ended: the clip ran out, or the source stopped, was disabled or was destroyed.
    virtual void voiceStopped(VoiceId id) = 0;
    // Once per frame, after every source advanced: the unscaled time that passed. [Unit: s]
    virtual void advance(double seconds) = 0;
};

// The output of a headless run: no device, only the clock and the count of sounding voices.
class HeadlessAudioOutput final : public AudioOutput {
public:
    void voiceStarted(const Voice&) override { ++voices_; }
    void voiceChanged(VoiceId, float, float) override {}
    void voiceStopped(VoiceId) override {
        if (voices_ > 0) --voices_;
    }
    void advance(double seconds) override { time_ += seconds; }

    // [Unit: s] Unscaled time the output has been advanced by.
    double time() const { return time_; }
    int soundingVoices() const { return voices_; }

private:
    double time_ = 0;
    int voices_ = 0;
};

}  // namespace shadeon
