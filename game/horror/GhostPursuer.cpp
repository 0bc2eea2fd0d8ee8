/*
 * Runs each ghost frame as one choice: chase when a living ghost has its target in range,
 * otherwise wander. The rule set supplies radii, ranges and waits, while the derived class
 * supplies alive(), wake() and catchPlayer(). Chasing and wandering both steer through steerTo, so
 * a wander pick replaces a destination set earlier in the same frame.
 */
#include "horror/GhostPursuer.h"

#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::game {

namespace {
// A whole number from min to max, both included.
int drawInclusive(shadeon::Random& random, int min, int max) { return random.rangeInt(min, max + 1); }
}  // namespace

shadeon::SceneObject* GhostPursuer::lookUp(std::string_view tag) const { return world().findByTag(tag); }

void GhostPursuer::onStart() {
    wake();
    animator_ = object().getComponent<shadeon::Animator>();
    agent_ = object().getComponent<shadeon::NavAgent>();
}

void GhostPursuer::onFrame() {
    setAnim("walk", true);
    // A ghost that is not alive never chases, and its wait stands still unless the rules let it
    // wander.
    if (!alive()) {
        if (rules_->wandersWhileStopped) wander();
        return;
    }
    if (rules_->steersEveryFrame) steerToPlayer();
    if (shadeon::SceneObject* target = Target) {
        const float distance = shadeon::Vec3::distance(transform().position(), target->transform().position());
        // With kAI, a distance of 4.8 only chases, 4.2 also screams and 1.0 also catches.
        if (distance < rules_->chaseRadius) {
            chase(distance);
            return;  // the wander wait does not run while chasing
        }
    }
    wander();
}

void GhostPursuer::chase(float distance) {
    setActive(eyes, true);
    setAnim("run", true);
    steerToPlayer();
    // The source is tested once, before the loop, so the first clip does not keep the other two
    // from starting with it.
    if (distance < rules_->screamRadius)
        if (shadeon::AudioSource* source = audioSource; source && !source->isPlaying())
            for (std::size_t i = 0; i < 3 && i < clips.size(); ++i)
                if (clips[i]) source->playOverlapping(clips[i]);
    if (distance < rules_->catchRadius) catchPlayer();
}

void GhostPursuer::wander() {
    setActive(eyes, false);
    times -= time().frameTime();
    // Until the wait runs out the ghost keeps its last destination, and after a chase "run" stays
    // set until the next pick.
    if (!(times < 0)) return;
    shadeon::Random& rng = random();
    const int x = drawInclusive(rng, rules_->wanderMinX, rules_->wanderMaxX);
    const int y = drawInclusive(rng, rules_->wanderMinY, rules_->wanderMaxY);
    const int z = drawInclusive(rng, rules_->wanderMinZ, rules_->wanderMaxZ);
    setAnim("run", false);
    steerTo({float(x), float(y), float(z)});
    // Both ends are included: 0 to 19 can give a wait of 0, which lets the next frame with any
    // elapsed time pick again.
    times = rules_->waitMin == rules_->waitMax ? float(rules_->waitMin)
                                               : float(drawInclusive(rng, rules_->waitMin, rules_->waitMax));
}

void GhostPursuer::steerTo(const shadeon::Vec3& point) {
    if (shadeon::NavAgent* agent = agent_) agent->setDestination(point);
}

void GhostPursuer::steerToPlayer() {
    if (shadeon::SceneObject* player = zhujue) steerTo(player->transform().position());
}

void GhostPursuer::setAnim(const char* name, bool value) {
    if (shadeon::Animator* animator = animator_) animator->setBool(name, value);
}

}  // namespace shadeon::game
