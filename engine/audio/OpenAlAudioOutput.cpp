/*
 * Plays voices through OpenAL by giving each one a device source, either with a whole clip in one
 * shared buffer or with a queue of short buffers decoded as it plays. voiceStarted() takes a
 * source from a pool and records the voice by id; voiceChanged() and voiceStopped() look it up
 * there. advance() has to be called regularly: it moves the sources, refills the queues and
 * returns the sources of finished voices to the pool. Only voices with a source are recorded, so
 * an unknown id is normal and ignored.
 */
#include "audio/OpenAlAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/detail/OggStream.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"

namespace shadeon {
namespace {

// The stream queue: four buffers of a quarter second each.
constexpr int kStreamBuffers = 4;
// Four of these hold up to one second of sound at pitch 1, which is about how long a stream lasts
// without an advance() call.
constexpr double kStreamBufferSeconds = 0.25;

ALenum formatFor(int channels) { return channels >= 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Interleaved floats to 16-bit PCM of at most two channels (further channels are dropped).
std::vector<std::int16_t> toPcm16(const float* samples, std::size_t frames, int channels) {
    // With 6 channels, frame 2 is read from index 12 and written to index 4; only the first two
    // channels are copied.
    const int out = std::min(channels, 2);
    std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(out));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < out; ++c) {
            const float v = std::clamp(samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)], -1.0f, 1.0f);
            // Scaling by 32767 rather than 32768 keeps +1.0 within 16 bits; -1.0 becomes -32767.
            pcm[f * static_cast<std::size_t>(out) + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        }
    return pcm;
}

// Engine space is left-handed (z forward); OpenAL's is right-handed.
void setPosition(ALuint source, Vec3 p) { alSource3f(source, AL_POSITION, p.x, p.y, -p.z); }

}  // namespace

struct OpenAlAudioOutput::Impl {
    struct Playing {
        ALuint source = 0;
        // Not owned, but read on each advance(), so it must outlive the voice's entry in
        // `playing`.
        const AudioSource* owner = nullptr;
        AudioClipPtr clip;
        bool loop = false;
        std::unique_ptr<detail::OggStream> stream;  // for streamed clips
        std::vector<ALuint> buffers;                 // the stream's queue
        bool streamDone = false;                     // the stream has no more data to queue
    };

    World& world;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Keyed by address. The stored AudioClipPtr keeps the clip alive, so its address cannot pass
    // to another clip while the entry exists. Entries stay until the output is destroyed.
    std::unordered_map<const AudioClip*, std::pair<AudioClipPtr, ALuint>> clipBuffers;
    std::unordered_map<VoiceId, Playing> playing;
    std::vector<ALuint> freeSources;

    explicit Impl(World& w) : world(w) {}

    // Reuses a released source before asking the device for a new one; returns 0 when the device
    // gives none.
    ALuint takeSource() {
        if (!freeSources.empty()) {
            const ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        ALuint s = 0;
        // Clears an older error, which would otherwise be taken for a failure of alGenSources.
        alGetError();
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    // Converts and uploads a clip on first use only; later voices of the same clip share the
    // buffer.
    ALuint bufferFor(const AudioClipPtr& clip) {
        auto it = clipBuffers.find(clip.get());
        if (it != clipBuffers.end()) return it->second.second;
        const std::vector<std::int16_t> pcm = toPcm16(clip->samples.data(), clip->frameCount(), clip->channels);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, formatFor(clip->channels), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip->frequency);
        clipBuffers.emplace(clip.get(), std::make_pair(clip, buffer));
        return buffer;
    }

    // Decodes the next piece of a stream into `buffer`; false at its end (a looping stream never ends).
    bool fill(Playing& p, ALuint buffer) {
        const int channels = p.clip->channels;
        // At 44100 Hz this is 11025 frames.
        const auto frames = static_cast<std::size_t>(kStreamBufferSeconds * p.clip->frequency);
        std::vector<float> pcm(frames * static_cast<std::size_t>(channels));
        std::size_t got = 0;
        while (got < frames) {
            const std::size_t n = p.stream->read(pcm.data() + got * static_cast<std::size_t>(channels), frames - got);
            got += n;
            // A read may come up short before the end, so only 0 counts as the end. A looping
            // stream then rewinds and goes on filling the same buffer, which leaves no gap where
            // the clip wraps.
            if (n == 0) {
                if (!p.loop || !p.stream->rewind()) break;
            }
        }
        // A partly filled last buffer is still queued, with only the `got` frames that were
        // decoded.
        if (got == 0) return false;
        const std::vector<std::int16_t> out = toPcm16(pcm.data(), got, channels);
        alBufferData(buffer, formatFor(channels), out.data(), static_cast<ALsizei>(out.size() * sizeof(std::int16_t)),
                     p.clip->frequency);
        return true;
    }

    // Returns the source to the pool and deletes the stream's own buffers, but not a clip's shared
    // one. The source must let go of its buffers first, as OpenAL refuses to delete buffers in
    // use. The caller removes the entry from `playing`.
    void release(Playing& p) {
        alSourceStop(p.source);
        alSourcei(p.source, AL_BUFFER, 0);  // also empties a stream's queue
        if (!p.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(p.buffers.size()), p.buffers.data());
        freeSources.push_back(p.source);
    }

    void updateListener() {
        SceneObject* camera = world.findByTag("MainCamera");
        Vec3 at, forward{0, 0, 1}, up{0, 1, 0};
        if (camera) {
            at = camera->transform().position();
            forward = camera->transform().forward();
            up = camera->transform().up();
        }
        alListener3f(AL_POSITION, at.x, at.y, -at.z);
        // Forward and up are mirrored in z just like the positions; mirroring only some of them
        // would swap or tilt the directions heard.
        const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
};

OpenAlAudioOutput::OpenAlAudioOutput(World& world) : impl_(std::make_unique<Impl>(world)) {
    impl_->device = alcOpenDevice(nullptr);
    if (!impl_->device) throw AudioDeviceError("no sound device could be opened");
    impl_->context = alcCreateContext(impl_->device, nullptr);
    // The destructor does not run when a constructor throws, so the context and device are closed
    // by hand here.
    if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
        if (impl_->context) alcDestroyContext(impl_->context);
        alcCloseDevice(impl_->device);
        throw AudioDeviceError("the sound device refused a context");
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    impl_->updateListener();
}

// Voices are released first, which puts their sources in the pool and detaches the clip buffers.
// Sources and buffers can then be deleted, and this has to happen while the context is still
// current.
OpenAlAudioOutput::~OpenAlAudioOutput() {
    for (auto& [id, p] : impl_->playing) impl_->release(p);
    impl_->playing.clear();
    if (!impl_->freeSources.empty())
        alDeleteSources(static_cast<ALsizei>(impl_->freeSources.size()), impl_->freeSources.data());
    for (auto& [clip, entry] : impl_->clipBuffers) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

void OpenAlAudioOutput::voiceStarted(const Voice& voice) {
    const AudioClip& clip = *voice.clip;
    const bool streamed = clip.oggData != nullptr;
    if (clip.samples.empty() && !streamed) return;  // a silent stand-in
    Impl::Playing p;
    p.source = impl_->takeSource();
    if (p.source == 0) return;  // the device has no more sources: this voice stays silent
    p.owner = voice.source;
    p.clip = voice.clip;
    p.loop = voice.loop;
    // A pooled source keeps the gain and pitch of its last voice, so both are set anew.
    alSourcef(p.source, AL_GAIN, voice.volume);
    alSourcef(p.source, AL_PITCH, voice.pitch);
    alSourcef(p.source, AL_REFERENCE_DISTANCE, 1.0f);
    if (p.owner) setPosition(p.source, p.owner->transform().position());
    if (streamed) {
        p.stream = std::make_unique<detail::OggStream>(clip.oggData);
        p.stream->seek(voice.position);
        // Looping a source would repeat its queue, and its buffers would never count as processed.
        // fill() does the looping by rewinding the decoder instead.
        alSourcei(p.source, AL_LOOPING, AL_FALSE);
        p.buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, p.buffers.data());
        int queued = 0;
        for (ALuint b : p.buffers) {
            if (!impl_->fill(p, b)) {
                // A short remainder can end before all four buffers are used. The unused ones stay
                // in p.buffers, so release() still deletes them.
                p.streamDone = true;
                break;
            }
            alSourceQueueBuffers(p.source, 1, &b);
            ++queued;
        }
        // Nothing could be decoded, for example because the data did not open, so the source goes
        // straight back to the pool.
        if (queued == 0) {
            impl_->release(p);
            return;
        }
    } else {
        alSourcei(p.source, AL_BUFFER, static_cast<ALint>(impl_->bufferFor(voice.clip)));
        alSourcei(p.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        // The offset applies to the attached buffer, so it is set after AL_BUFFER.
        alSourcef(p.source, AL_SEC_OFFSET, static_cast<ALfloat>(voice.position));
    }
    alSourcePlay(p.source);
    impl_->playing.emplace(voice.id, std::move(p));
}

void OpenAlAudioOutput::voiceChanged(VoiceId id, float volume, float pitch) {
    auto it = impl_->playing.find(id);
    if (it == impl_->playing.end()) return;
    alSourcef(it->second.source, AL_GAIN, volume);
    alSourcef(it->second.source, AL_PITCH, pitch);
}

void OpenAlAudioOutput::voiceStopped(VoiceId id) {
    auto it = impl_->playing.find(id);
    if (it == impl_->playing.end()) return;
    impl_->release(it->second);
    impl_->playing.erase(it);
}

// Ignores the elapsed time, since OpenAL plays at its own pace; progress is read back from each
// source.
void OpenAlAudioOutput::advance(double) {
    impl_->updateListener();
    for (auto it = impl_->playing.begin(); it != impl_->playing.end();) {
        Impl::Playing& p = it->second;
        if (p.owner) setPosition(p.source, p.owner->transform().position());
        ALint state = AL_STOPPED;
        if (p.stream) {
            ALint processed = 0;
            alGetSourcei(p.source, AL_BUFFERS_PROCESSED, &processed);
            // Each played buffer is taken off the queue, refilled and put back at the end. Once
            // fill() fails, played buffers stay off, so the queue drains to empty.
            for (; processed > 0; --processed) {
                ALuint b = 0;
                alSourceUnqueueBuffers(p.source, 1, &b);
                if (!p.streamDone && impl_->fill(p, b)) alSourceQueueBuffers(p.source, 1, &b);
                else p.streamDone = true;
            }
            // Read after the refill, so that a stopped source with buffers queued means a late
            // refill and not the end of the sound.
            alGetSourcei(p.source, AL_SOURCE_STATE, &state);
            ALint queued = 0;
            alGetSourcei(p.source, AL_BUFFERS_QUEUED, &queued);
            // A queue that ran dry while data remains starts again.
            if (state == AL_STOPPED && queued > 0) {
                alSourcePlay(p.source);
                state = AL_PLAYING;
            }
        } else {
            alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        }
        // Reached by a clip that played out or a stream whose queue is empty. A looping in-memory
        // clip does not stop by itself and leaves through voiceStopped().
        if (state == AL_STOPPED) {
            impl_->release(p);
            it = impl_->playing.erase(it);
        } else {
            ++it;
        }
    }
}

int OpenAlAudioOutput::soundingVoices() const { return static_cast<int>(impl_->playing.size()); }

}  // namespace shadeon
