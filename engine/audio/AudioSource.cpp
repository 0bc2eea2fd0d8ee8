/*
 * Runs a source's main playback and its one-shots against the world's unscaled clock. Play calls
 * fill a Playback and start a voice through the audio system, whose frame step then calls advance
 * to move positions, pass on volume and pitch changes and end what has run out. The system_
 * pointer is set by the system's track and cleared by its untrack; while it is null, voice ids
 * stay 0 and the output is told nothing. Starting or ending a voice also notifies listeners, which
 * may call back into the source.
 */
#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSystem.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon {

namespace {
// std::clamp would let not-a-number through, so it is turned into silence first.
float unitClamp(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float AudioSource::effectivePitch() const {
    if (!(pitch_ >= kMinPitch)) return kMinPitch;  // also not a number
    return std::min(pitch_, kMaxPitch);
}

float AudioSource::voiceVolume(const Playback& p) const {
    const float master = system_ ? system_->masterVolume() : 1.0f;
    // Volume 1.5 is first clamped to 1; with scale 0.5 and master 0.8 the voice gets 0.4. The
    // outer clamp is for one-shot scales above 1.
    return unitClamp(unitClamp(volume_) * p.scale * master);
}

AudioSystem* AudioSource::attachSystem() {
    // track() sets system_ on this source. The system drops sources that have gone idle, so each
    // play call has to attach again.
    if (!system_)
        if (AudioSystem* s = world().tryService<AudioSystem>()) s->track(*this);
    return system_;
}

void AudioSource::startVoice(Playback& p, double position, bool loop) {
    p.position = position;
    // Position and clock belong together: the next advance adds only the time elapsed since this
    // moment.
    p.clock = world().time().unscaledTime();
    p.sentVolume = voiceVolume(p);
    p.sentPitch = effectivePitch();
    p.voice = system_ ? system_->startVoice(*this, p.clip, position, p.sentVolume, p.sentPitch, loop) : 0;
}

void AudioSource::endVoice(Playback& p) {
    const VoiceId voice = p.voice;
    // Cleared before the listeners run, so a nested stop finds no voice and does not report the
    // end twice.
    p.voice = 0;
    if (voice == 0 || !system_) return;
    system_->output().voiceStopped(voice);
    if (p.clip) system_->notifyEnd(*this, *p.clip);
}

void AudioSource::reportChanges(Playback& p) {
    const float v = voiceVolume(p), pitch = effectivePitch();
    // Compared with what was last sent, so an unchanged voice costs the output no call.
    if (p.voice == 0 || !system_ || (v == p.sentVolume && pitch == p.sentPitch)) return;
    p.sentVolume = v;
    p.sentPitch = pitch;
    system_->output().voiceChanged(p.voice, v, pitch);
}

void AudioSource::play() {
    if (!isActiveAndEnabled() || !clip_) return;
    stopMain();
    attachSystem();
    startMain(0);
}

void AudioSource::playAfter(double seconds) {
    if (!isActiveAndEnabled() || !clip_) return;
    if (!(seconds > 0)) {  // also not a number
        play();
        return;
    }
    stopMain();
    attachSystem();
    waiting_ = true;
    startAt_ = world().time().unscaledTime() + seconds;
}

void AudioSource::playAfterSamples(std::uint64_t samples) {
    if (!clip_) return;
    const int frequency = clip_->frequency > 0 ? clip_->frequency : 44100;
    // For example, 22050 samples of a 44100 Hz clip are a delay of 0.5 s.
    playAfter(static_cast<double>(samples) / frequency);
}

void AudioSource::playOverlapping(AudioClipPtr clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    attachSystem();
    Playback p;
    p.clip = std::move(clip);
    p.scale = volumeScale > 0 ? volumeScale : 0.0f;  // also not a number
    startVoice(p, 0, false);
    oneShots_.push_back(std::move(p));
}

void AudioSource::stop() {
    stopMain();
    for (Playback& p : oneShots_) endVoice(p);
    oneShots_.clear();
}

void AudioSource::setClip(AudioClipPtr clip) {
    stopMain();
    clip_ = std::move(clip);
}

void AudioSource::startMain(double position) {
    main_ = Playback{};
    main_.clip = clip_;
    playing_ = true;
    startVoice(main_, position, loop_);
}

void AudioSource::stopMain() {
    // Cleared ahead of the early return, because a delayed start waits while playing_ is false.
    waiting_ = false;
    if (!playing_) return;
    playing_ = false;
    endVoice(main_);
    main_ = Playback{};
}

void AudioSource::advance(double now) {
    const double pitch = effectivePitch();
    const auto move = [&](Playback& p) {
        // At pitch 1.5, a frame of 0.02 s moves the position by 0.03 s. A clock ahead of now adds
        // nothing rather than moving backwards.
        p.position += std::max(0.0, now - p.clock) * pitch;
        p.clock = now;
    };
    for (std::size_t i = 0; i < oneShots_.size();) {
        Playback& p = oneShots_[i];
        move(p);
        if (p.position >= p.clip->length - Time::kTolerance) {
            endVoice(p);
            // The next one-shot slides into slot i, so the index is not advanced here.
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            reportChanges(p);
            ++i;
        }
    }
    if (playing_) {
        move(main_);
        const double length = main_.clip->length;
        if (loop_ && length > Time::kTolerance) {
            // fmod covers several laps in one long frame: position 5.5 in a 2 s clip becomes 1.5.
            main_.position = std::fmod(main_.position, length);
            // A remainder within tolerance of the end counts as the start of the next lap.
            if (main_.position >= length - Time::kTolerance) main_.position = 0;
            reportChanges(main_);
        } else if (main_.position >= length - Time::kTolerance) {
            stopMain();  // a looping clip without length ends as well
        } else {
            reportChanges(main_);
        }
    }
    if (waiting_ && now >= startAt_ - Time::kTolerance) {
        // Starts where it would be had it begun exactly when due; a start listener may act on
        // the source, so nothing follows this.
        // After a long frame that point may lie past the clip's end: a looping clip wraps, any
        // other starts at its end (and ends in the next frame), so no voice begins off the clip.
        waiting_ = false;
        // Due at 10.0 and reached at 10.5 with pitch 2, the clip starts at 1.0 s, provided it is
        // at least that long.
        double position = std::max(0.0, now - startAt_) * pitch;
        const double length = clip_ ? std::max(0.0, clip_->length) : 0.0;
        if (loop_ && length > Time::kTolerance) position = std::fmod(position, length);
        else position = std::min(position, length);
        startMain(position);
    }
}

void AudioSource::onEnable() {
    if (playOnEnable_) play();
}

void AudioSource::onDisable() {
    // Stopping must come before untrack, since endVoice needs system_ to tell the output and the
    // listeners.
    stop();
    if (system_) system_->untrack(*this);
}

AudioSource::~AudioSource() {
    // After onDisable both steps find nothing left to do; they matter when the source is destroyed
    // without it.
    stop();
    if (system_) system_->untrack(*this);
}

}  // namespace shadeon
