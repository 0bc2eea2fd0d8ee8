#pragma once
#include <cstdint>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioOutput.h"
#include "core/ClassBuilder.h"
#include "core/Component.h"

namespace shadeon {

class AudioSystem;

// Plays clips on the unscaled clock: a paused game (game-time scale 0) still sounds. The main
// playback plays `clip`; one-shots started with playOverlapping() sound beside it and beside
// each other. Playback advances once per frame by the unscaled frame time × pitch, in the audio
// system's frame step; a non-looping clip ends at its length, a looping one wraps around.
// A playback started during a frame counts from that frame's start time, so a clip started in
// one frame has advanced by that frame's duration when the next frame begins.
//
// A source that is not enabled and active plays nothing: play calls are ignored, and disabling
// the source (or deactivating its object) stops everything it plays, delayed starts included.
// Without an AudioSystem in the world a source keeps its state but does not advance.
class AudioSource : public Component {
public:
    // Pitch values below kMinPitch (0, negative, not a number) play at kMinPitch, so a
    // non-looping sound always ends; values above kMaxPitch play at kMaxPitch.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

    // Starts the clip from the beginning now, restarting it when it plays or waits.
    void play();
    // Starts the clip from the beginning after `seconds` of unscaled time, counted from the
    // start of the current frame; the main playback stops until then. [Unit: s] [Limit: >= 0]
    void playAfter(double seconds);
    // The same with the delay in sample frames of the clip's frequency.
    void playAfterSamples(std::uint64_t samples);
    // Plays `clip` once beside the main playback and other one-shots, at volume × volumeScale.
    // [Limit: volumeScale >= 0]
    void playOverlapping(AudioClipPtr clip, float volumeScale = 1);
    // Stops the main playback, a waiting delayed start and every one-shot.
    void stop();
    // True while the main clip or a one-shot sounds, or a delayed start waits.
    bool isPlaying() const { return playing_ || waiting_ || !oneShots_.empty(); }
    // [Unit: s] Position in the main clip; 0 when it does not play.
    double position() const { return playing_ ? main_.position : 0; }

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops the main playback (one-shots play on).
    void setClip(AudioClipPtr clip);
    // [Limit: 0..1] Values outside are clamped when the source sounds.
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch; }
    // The pitch playback uses: pitch() limited to kMinPitch..kMaxPitch.
    float effectivePitch() const;
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Start playing each time the source becomes enabled and active.
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }

    void onEnable() override;
    void onDisable() override;
    ~AudioSource() override;

    static void describe(ClassBuilder<AudioSource>& c) {
        c.name("AudioSource");
        c.field("clip", &AudioSource::clip_).field("volume", &AudioSource::volume_).field("pitch", &AudioSource::pitch_);
        c.field("loop", &AudioSource::loop_).field("playOnEnable", &AudioSource::playOnEnable_);
        c.handler("Play", &AudioSource::play).handler("Stop", &AudioSource::stop);
    }

private:
    friend class AudioSystem;
    struct Playback {
        AudioClipPtr clip;
        double position = 0;  // [Unit: s]
        double clock = 0;     // [Unit: s] the unscaled time `position` belongs to
        float scale = 1;
        VoiceId voice = 0;
        float sentVolume = 0, sentPitch = 0;  // as last told to the output
    };

    // Brings every playback up to unscaled time `now` (the start of the frame) and starts a
    // waiting delayed playback that is due. Called by the audio system once per frame.
    void advance(double now);
    void startMain(double position);
    void stopMain();
    void startVoice(Playback& p, double position, bool loop);
    void endVoice(Playback& p);
    void reportChanges(Playback& p);
    float voiceVolume(const Playback& p) const;
    AudioSystem* attachSystem();

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnEnable_ = false;

    bool playing_ = false;
    Playback main_;
    bool waiting_ = false;
    double startAt_ = 0;  // [Unit: s] unscaled time a delayed start is due
    std::vector<Playback> oneShots_;
    AudioSystem* system_ = nullptr;  // set while the system advances this source
};

}  // namespace shadeon
