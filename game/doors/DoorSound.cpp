/*
 * Gives a door five independent sound slots and maps text keys onto them. The slot table turns an
 * index into pointers to that slot's clip, volume, pitch, offset and audio source, so creation,
 * playback and preview all share one code path. Creation must come before playback, because that
 * is when each slot receives its source. The preview works apart from those sources: it adds two
 * temporary ones, runs a routine on them and destroys them when they fall silent.
 */
#include "doors/DoorSound.h"

#include "audio/AudioSource.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::game {

namespace {
// The position of a key here is the index that slot() takes, so the order must match its cases.
constexpr const char* kKeys[] = {"opening", "opened", "closing", "closed", "locked"};

// The same clip: one shared clip, or two loaded under the same name.
bool sameClip(const shadeon::AudioClipPtr& a, const shadeon::AudioClipPtr& b) {
    return a == b || (a && b && a->name == b->name);
}

void setUp(shadeon::AudioSource& s, const shadeon::AudioClipPtr& clip, float volume, float pitch) {
    s.setClip(clip);
    s.setVolume(volume);
    s.setPitch(pitch);
}
}  // namespace

// The result points into this component's own fields, so writing through it changes them, and it
// must not outlive the component. Index 4 and any index outside 0..3 give the locked slot.
DoorSound::Slot DoorSound::slot(int index) {
    switch (index) {
        case 0: return {&OpeningClip, &OpeningVolume, &OpeningPitch, &OpeningOffset, &OpeningSource};
        case 1: return {&OpenedClip, &OpenedVolume, &OpenedPitch, &OpenedOffset, &OpenedSource};
        case 2: return {&ClosingClip, &ClosingVolume, &ClosingPitch, &ClosingOffset, &ClosingSource};
        case 3: return {&ClosedClip, &ClosedVolume, &ClosedPitch, &ClosedOffset, &ClosedSource};
        default: return {&LockedClip, &LockedVolume, &LockedPitch, &LockedOffset, &LockedSource};
    }
}

// On an unknown key `out` stays untouched, so callers must check the result before using its
// pointers.
bool DoorSound::slotOf(const std::string& name, Slot& out) {
    for (int i = 0; i < 5; ++i)
        if (name == kKeys[i]) {
            out = slot(i);
            return true;
        }
    return false;
}

// Clip, volume and pitch are handed to the source here once. Play reads only the offset afresh, so
// a later change to the other fields needs another setUp to reach the source.
void DoorSound::onCreate() {
    for (int i = 0; i < 5; ++i) {
        Slot s = slot(i);
        shadeon::AudioSource& source = object().addComponent<shadeon::AudioSource>();
        setUp(source, *s.clip, *s.volume, *s.pitch);
        *s.source = &source;
    }
}

void DoorSound::Play(const std::string& name) {
    Slot s{};
    if (!slotOf(name, s)) return;
    // A negative offset counts as 0: -0.5 starts at once, 0.5 waits half a second. A slot whose
    // source is gone stays silent.
    if (shadeon::AudioSource* source = s.source->get()) source->playAfter(*s.offset > 0 ? *s.offset : 0);
}

void DoorSound::Preview(const std::string& mode) {
    _previewSourceOne = &object().addComponent<shadeon::AudioSource>();
    _previewSourceTwo = &object().addComponent<shadeon::AudioSource>();
    // The routine indexes entries 0 and 1, so there must be two. A mode other than the three below
    // keeps the pair already stored.
    AdClips.resize(2);
    if (mode == "Open") AdClips = {OpeningClip, OpenedClip};
    else if (mode == "Close") AdClips = {ClosingClip, ClosedClip};
    else if (mode == "Lock") AdClips = {LockedClip, LockedClip};
    startRoutine(previewRoutine(this));
}

shadeon::Routine DoorSound::previewRoutine(shadeon::Ref<DoorSound> self) {
    co_await shadeon::nextFrame();
    // The component may have been destroyed while the routine was suspended, so the reference is
    // tested after a wait before it is used again.
    if (!self) co_return;
    shadeon::Ref<shadeon::AudioSource> one = self->_previewSourceOne, two = self->_previewSourceTwo;
    if (!one || !two) co_return;
    one->setClip(self->AdClips[0]);
    two->setClip(self->AdClips[1]);
    // Both players are started together. The second is placed after the first only by its own
    // offset, for example 0 for opening and 0.8 for opened.
    auto pair = [&](int first, int second) {
        Slot a = self->slot(first), b = self->slot(second);
        setUp(*one, self->AdClips[0], *a.volume, *a.pitch);
        setUp(*two, self->AdClips[1], *b.volume, *b.pitch);
        one->playAfter(*a.offset > 0 ? *a.offset : 0);
        two->playAfter(*b.offset > 0 ? *b.offset : 0);
    };
    if (sameClip(self->AdClips[0], self->OpeningClip)) {
        pair(0, 1);
    } else if (sameClip(self->AdClips[0], self->ClosingClip)) {
        pair(2, 3);
    } else if (sameClip(self->AdClips[0], self->LockedClip)) {
        // For the locked sound only the first player starts, although both hold the clip.
        setUp(*one, self->AdClips[0], self->LockedVolume, self->LockedPitch);
        one->playAfter(self->LockedOffset > 0 ? self->LockedOffset : 0);
    }
    while ((one && one->isPlaying()) || (two && two->isPlaying())) co_await shadeon::nextFrame();
    if (!self) co_return;
    // The pointers are fetched again after the wait, since either source may have gone in the
    // meantime.
    for (shadeon::AudioSource* s : {one.get(), two.get()})
        if (s && !s->isPlaying()) self->world().destroyNow(*s);
}

void DoorSound::describe(shadeon::ClassBuilder<DoorSound>& c) {
    using D = DoorSound;
    // Of the working state only AdClips is registered. The source references are left out, as
    // onCreate and Preview fill them.
    c.name("DoorSound").base<shadeon::Behaviour>();
    c.field("OpeningClip", &D::OpeningClip).field("OpeningVolume", &D::OpeningVolume);
    c.field("OpeningPitch", &D::OpeningPitch).field("OpeningOffset", &D::OpeningOffset);
    c.field("OpenedClip", &D::OpenedClip).field("OpenedVolume", &D::OpenedVolume);
    c.field("OpenedPitch", &D::OpenedPitch).field("OpenedOffset", &D::OpenedOffset);
    c.field("ClosingClip", &D::ClosingClip).field("ClosingVolume", &D::ClosingVolume);
    c.field("ClosingPitch", &D::ClosingPitch).field("ClosingOffset", &D::ClosingOffset);
    c.field("ClosedClip", &D::ClosedClip).field("ClosedVolume", &D::ClosedVolume);
    c.field("ClosedPitch", &D::ClosedPitch).field("ClosedOffset", &D::ClosedOffset);
    c.field("LockedClip", &D::LockedClip).field("LockedVolume", &D::LockedVolume);
    c.field("LockedPitch", &D::LockedPitch).field("LockedOffset", &D::LockedOffset);
    c.field("AdClips", &D::AdClips);
}

}  // namespace shadeon::game
