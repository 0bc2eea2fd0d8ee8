/*
 * Keeps a non-owning list of animations and samples each with the world's frame time, so an
 * animation must be removed before it is destroyed.
 */
#include "anim/AnimationSystem.h"

#include <algorithm>

#include "anim/Animation.h"
#include "core/World.h"

namespace shadeon {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    world.provide<AnimationSystem>(this);
    world.addSubsystem(this);
}

AnimationSystem::~AnimationSystem() {
    world_.removeSubsystem(this);
    world_.provide<AnimationSystem>(nullptr);
}

void AnimationSystem::add(Animation& animation) {
    // A second entry would advance the animation's time twice per frame.
    if (std::find(animations_.begin(), animations_.end(), &animation) == animations_.end())
        animations_.push_back(&animation);
}

void AnimationSystem::remove(Animation& animation) { std::erase(animations_, &animation); }

void AnimationSystem::afterFrameStep(World& world) {
    const float dt = world.time().frameTime();
    for (Animation* a : animations_) a->sample(dt);
}

}  // namespace shadeon
