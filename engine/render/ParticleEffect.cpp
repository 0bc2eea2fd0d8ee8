/*
 * Simulates a pool of particles in world space, one advance() per frame. play() restarts the
 * emission clock and fires the burst; advance() first ages and moves the living particles, then
 * emits new ones, which therefore start at age 0 and do not move until the next step. Every
 * emission goes through emit(), which enforces maxParticles.
 */
#include "render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Quat.h"

namespace shadeon {

void ParticleEffect::onCreate() { particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles))); }

void ParticleEffect::onEnable() {
    if (playOnEnable) play();
}

// A copy taken from the pool starts clean.
void ParticleEffect::onDisable() { clear(); }

void ParticleEffect::onFrame() { advance(world().time().frameTime()); }

void ParticleEffect::play() {
    emitting_ = true;
    emitTime_ = 0;
    owed_ = 0;
    emit(burst);
}

void ParticleEffect::stop() { emitting_ = false; }

void ParticleEffect::clear() {
    emitting_ = false;
    particles_.clear();
}

float ParticleEffect::sizeOf(const Particle& p) const {
    // A particle without a positive lifetime counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return size.x + (size.y - size.x) * t;
}

Color ParticleEffect::colorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return Color::lerp(startColor, endColor, t);
}

void ParticleEffect::emit(int n) {
    if (n <= 0) return;
    Random& random = world().random();
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    const float cone = std::clamp(spread, 0.0f, 180.0f);
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    // Each particle draws tilt, turn, speed and lifetime in this order. Changing the order or
    // number of draws changes what a seeded run produces from there on.
    for (int i = 0; i < std::min(n, room); ++i) {
        // A direction within the cone: tilt off the forward axis, then turn about it.
        const float tilt = random.rangeFloat(0, cone);
        const float turn = random.rangeFloat(0, 360);
        const Vec3 local = Quat::axisAngle(Vec3::forward(), turn) * (Quat::axisAngle(Vec3::right(), tilt) * Vec3::forward());
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * random.rangeFloat(speed.x, speed.y);
        p.lifetime = random.rangeFloat(lifetime.x, lifetime.y);
        particles_.push_back(p);
    }
}

void ParticleEffect::advance(float dt) {
    if (dt <= 0) return;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter for drawing; swap-removal keeps the step allocation-free.
            p = particles_.back();
            // `i` stays put, because the particle moved into this slot has not been advanced yet.
            particles_.pop_back();
            continue;
        }
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    emitTime_ += dt;
    if (rate > 0) {
        owed_ += rate * dt;
        // Whole particles are emitted and the fraction is carried over: at rate 30 and dt 0.05,
        // 1.5 are owed, 1 is emitted and 0.5 waits for the next step. Particles dropped for lack
        // of room are not owed again.
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        emit(n);
    }
    if (emitTime_ >= duration) {
        if (looping && duration > 0) {
            // The overshoot carries into the next round: 0.25 s with a duration of 0.2 leaves
            // 0.05. A step spanning several durations still fires one burst.
            emitTime_ = std::fmod(emitTime_, duration);
            emit(burst);
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace shadeon
