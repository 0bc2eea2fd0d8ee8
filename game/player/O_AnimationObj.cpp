/*
 * Starts animation clips in two ways: a speed from the event hub starts the movement entries whose
 * band contains it, and a name starts the first matching entry. Init has to run before either,
 * since it adds the clips under the names that later calls use.
 */
#include "player/O_AnimationObj.h"

#include "player/FPS_Events.h"

namespace shadeon::game {

using shadeon::Animation;

namespace {

// Starts the clip on its animation by the entry's play mode. Each mode is its own test, so a
// value outside the enumeration starts nothing.
void start(Animation* anim, const shadeon::AnimationClipPtr& clip, O_AnimationObj::PlayModes mode, float blendSpeed) {
    if (!anim || !clip) return;
    using M = O_AnimationObj::PlayModes;
    const std::string& name = clip->name;
    if (mode == M::Play) anim->play(name);
    if (mode == M::CrossFade) anim->crossFade(name, blendSpeed);
    // Here blendSpeed is the target weight and the fade is fixed at 0.3 s; in the cross-fade modes
    // it is the fade time.
    if (mode == M::Blend) anim->blend(name, blendSpeed, 0.3f);
    if (mode == M::CrossFadeQueued) anim->crossFadeQueued(name, blendSpeed);
    if (mode == M::PlayQueued) anim->playQueued(name);
}

}  // namespace

void O_AnimationObj::Init() {
    for (AnimationMovementObjs& e : animationsBasedOnMovement)
        if (e.animationComp && e.clip) e.animationComp->addClip(e.clip, e.clip->name);
    for (AnimationBasedOnName& e : animationsBasedOnName) {
        if (!e.animationComp || !e.clip) continue;
        e.animationComp->addClip(e.clip, e.clip->name);
        if (shadeon::AnimationState* s = e.animationComp->state(e.clip->name)) s->speed = e.speed;
    }
}

void O_AnimationObj::Enable() { FPS_Events::OnInputSpeed.add(this, &O_AnimationObj::InputSpeed); }

void O_AnimationObj::Disable() { FPS_Events::OnInputSpeed.remove(this, &O_AnimationObj::InputSpeed); }

void O_AnimationObj::InputSpeed(float speed) {
    for (i = 0; i < static_cast<int>(animationsBasedOnMovement.size()); ++i) {
        AnimationMovementObjs& e = animationsBasedOnMovement[static_cast<std::size_t>(i)];
        if (e.speedEffect && e.animationComp && e.clip)
            if (shadeon::AnimationState* s = e.animationComp->state(e.clip->name)) s->speed = speed;
        // With bands 0 to 3 and 3 to 6, speed 3 starts only the first. Entries with overlapping
        // bands all start, in list order.
        if (e.minMaxSpeed.x < speed && speed <= e.minMaxSpeed.y) start(e.animationComp, e.clip, e.playMode, e.blendSpeed);
    }
    // InputName reuses the member i, so it may run only after the loop above has ended.
    if (speed == 0) InputName("Idle");
}

float O_AnimationObj::InputName(std::string namedEvent) {
    for (i = 0; i < static_cast<int>(animationsBasedOnName.size()); ++i) {
        AnimationBasedOnName& e = animationsBasedOnName[static_cast<std::size_t>(i)];
        if (e.name != namedEvent) continue;
        start(e.animationComp, e.clip, e.playMode, e.blendSpeed);
        // A matching entry without a clip also gives 0, and later entries of the same name are not
        // tried.
        return e.clip ? e.clip->length : 0;
    }
    return 0;
}

}  // namespace shadeon::game
