#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "audio/AudioOutput.h"

namespace shadeon {

class World;

// No sound device could be opened; the message says why.
class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sound out through OpenAL Soft. Every voice plays at its source object's position with distance
// attenuation (inverse distance, clamped, from 1 m), heard from the main camera (the first active
// object tagged "MainCamera"; the world origin without one). Left-handed engine space is turned
// into OpenAL's right-handed one by mirroring z. Volume (source × one-shot × master) and pitch
// come with the voice; clips decoded in memory play from one buffer each, long Ogg clips are
// decoded as they play through a short queue of buffers.
//
// The audio system decides when a voice starts and stops (the clock the headless runs use); this
// output only makes it heard. Silent stand-ins take no device source. Main thread only; OpenAL
// mixes on its own thread.
class OpenAlAudioOutput final : public AudioOutput {
public:
    // Opens the default device (ALSOFT_DRIVERS and an alsoft config choose it). Throws
    // AudioDeviceError when there is none.
    explicit OpenAlAudioOutput(World& world);
    ~OpenAlAudioOutput() override;
    OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
    OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;

    void voiceStarted(const Voice& voice) override;
    void voiceChanged(VoiceId id, float volume, float pitch) override;
    void voiceStopped(VoiceId id) override;
    // Moves the listener and every voice to their objects, refills streams and releases the
    // device sources of voices that have finished.
    void advance(double seconds) override;

    // Voices that hold a device source now.
    int soundingVoices() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shadeon
