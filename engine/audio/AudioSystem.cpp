/*
 * Connects the world's audio sources to one output and drives them once per frame. A source joins
 * through track when it starts playing, is advanced to the current unscaled time in frameBegin,
 * and is dropped once it no longer plays. Listeners can change the source and listener lists while
 * these are being walked, so removal then only blanks an entry, and erasing waits until the walk
 * is over. Start and end listeners share one list and one id sequence, told apart by a flag.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/World.h"

namespace shadeon {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioOutput> output)
    : world_(world), output_(output ? std::move(output) : std::make_unique<HeadlessAudioOutput>()) {
    // Begins at the current time, so the first frame does not count time that passed before the
    // system existed.
    lastTime_ = world.time().unscaledTime();
    world.provide<AudioSystem>(this);
    // Clips read from scene data find this loader as a service, and so share its cache.
    world.provide<AudioClipLoader>(&clips_);
    world.addSubsystem(this);
}

AudioSystem::~AudioSystem() {
    world_.removeSubsystem(this);
    // Withdrawn only while still ours, so a service that another object has since provided stays
    // in place.
    if (world_.tryService<AudioSystem>() == this) world_.provide<AudioSystem>(nullptr);
    if (world_.tryService<AudioClipLoader>() == &clips_) world_.provide<AudioClipLoader>(nullptr);
    // Sources may outlive the system; with a null system_ their later stop and destructor do not
    // call into it.
    for (AudioSource* s : sources_)
        if (s) s->system_ = nullptr;
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

int AudioSystem::addSoundStartListener(SoundStartListener listener) {
    listeners_.push_back({nextListener_, false, std::move(listener)});
    return nextListener_++;
}

int AudioSystem::addSoundEndListener(SoundStartListener listener) {
    listeners_.push_back({nextListener_, true, std::move(listener)});
    return nextListener_++;
}

// Accepts ids from both add methods. An entry is blanked with id 0 at once and erased here only if
// no notification is running; otherwise the outermost notify erases it.
void AudioSystem::removeSoundStartListener(int id) {
    for (Listener& l : listeners_)
        if (l.id == id) {
            l.id = 0;
            l.fn = nullptr;
            listenersRemoved_ = true;
        }
    if (notifying_ == 0 && listenersRemoved_) {
        std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
        listenersRemoved_ = false;
    }
}

std::size_t AudioSystem::activeSourceCount() const {
    return static_cast<std::size_t>(std::count_if(sources_.begin(), sources_.end(), [](const AudioSource* s) {
        return s && s->isPlaying();
    }));
}

void AudioSystem::track(AudioSource& source) {
    if (source.system_ == this) return;
    source.system_ = this;
    sources_.push_back(&source);
}

void AudioSystem::untrack(AudioSource& source) {
    if (source.system_ != this) return;
    source.system_ = nullptr;
    // The slot is blanked, not erased, because frameBegin may be walking the list by index.
    std::replace(sources_.begin(), sources_.end(), &source, static_cast<AudioSource*>(nullptr));
}

VoiceId AudioSystem::startVoice(const AudioSource& source, const AudioClipPtr& clip, double position, float volume,
                                float pitch, bool loop) {
    // Taken before any listener runs, so a voice started from inside one gets its own id.
    const VoiceId id = nextVoice_++;
    output_->voiceStarted(Voice{id, &source, clip, position, volume, pitch, loop});
    notifyStart(source, *clip);
    return id;
}

void AudioSystem::notify(bool end, const AudioSource& source, const AudioClip& clip) {
    // A depth count rather than a flag, since a listener can start or stop sounds and so notify
    // again.
    ++notifying_;
    // Listeners added meanwhile are called from the next start or end on.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (listeners_[i].id != 0 && listeners_[i].end == end) {
            const SoundStartListener fn = listeners_[i].fn;  // a copy: the listener may remove itself
            fn(source, clip);
        }
    if (--notifying_ == 0 && listenersRemoved_) {
        std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
        listenersRemoved_ = false;
    }
}

void AudioSystem::frameBegin(World& world) {
    const double now = world.time().unscaledTime();
    // A clock that went backwards counts as no time passed.
    const double elapsed = std::max(0.0, now - lastTime_);
    lastTime_ = now;
    // Sources that start during the pass (from a listener) are advanced from the next frame on.
    const std::size_t count = sources_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (AudioSource* s = sources_[i]) {
            s->advance(now);
            // The slot is tested first because the source may have been untracked during its own
            // advance.
            if (sources_[i] == s && !s->isPlaying()) untrack(*s);
        }
    // Slots blanked during the pass go now, when no index into the list is in use.
    std::erase(sources_, nullptr);
    output_->advance(elapsed);
}

}  // namespace shadeon
