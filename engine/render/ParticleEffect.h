#pragma once
#include <cstddef>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace shadeon {

// A burst and a stream of short-lived glowing points: sparks, dust, muzzle fire. Particles leave
// the object's position in a cone around its forward axis, move in world space under a constant
// acceleration, and shrink and fade from their start to their end size and colour. Emission
// lasts `duration` seconds of game time from play() (or enable); the effect is playing while it
// emits or any particle lives. Random values come from the world's seeded generator, so a run
// repeats exactly. The renderer draws each particle as a small additive unlit sphere.
class ParticleEffect : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 0;
    };

    float duration = 0.2f;      // emission time [Unit: s]
    bool looping = false;       // emit again at the end of each duration
    bool playOnEnable = true;
    int burst = 12;             // emitted at once when emission starts
    float rate = 0;             // then emitted per second while emitting
    Vec2 lifetime{0.15f, 0.3f}; // range [Unit: s]
    Vec2 speed{1, 4};           // range [Unit: m/s]
    float spread = 25;          // half-angle of the emission cone [Unit: degrees]
    Vec2 size{0.08f, 0.02f};    // diameter at birth and at death [Unit: m]
    Color startColor{1, 0.8f, 0.4f, 1};
    Color endColor{1, 0.3f, 0.05f, 0};
    Vec3 acceleration{0, -9.81f, 0};  // [Unit: m/s^2]
    int maxParticles = 64;      // room made when created; later emissions beyond it are dropped

    // Starts emission (again) from now; living particles keep flying.
    void play();
    // Ends emission; living particles fly on.
    void stop();
    // Ends emission and removes every particle.
    void clear();
    bool isEmitting() const { return emitting_; }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    // Advances by `dt` seconds: emits, moves and retires particles. The frame step calls it with
    // the frame time.
    void advance(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    static void describe(ClassBuilder<ParticleEffect>& c) {
        c.name("ParticleEffect");
        c.field("duration", &ParticleEffect::duration).field("looping", &ParticleEffect::looping);
        c.field("playOnEnable", &ParticleEffect::playOnEnable).field("burst", &ParticleEffect::burst);
        c.field("rate", &ParticleEffect::rate).field("lifetime", &ParticleEffect::lifetime);
        c.field("speed", &ParticleEffect::speed).field("spread", &ParticleEffect::spread);
        c.field("size", &ParticleEffect::size).field("startColor", &ParticleEffect::startColor);
        c.field("endColor", &ParticleEffect::endColor).field("acceleration", &ParticleEffect::acceleration);
        c.field("maxParticles", &ParticleEffect::maxParticles);
        c.reading("playing", &ParticleEffect::isPlaying).reading("count", &ParticleEffect::count);
        c.handler("Play", &ParticleEffect::play).handler("Stop", &ParticleEffect::stop);
    }

    int count() const { return static_cast<int>(particles_.size()); }

private:
    void emit(int n);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0;  // time since emission started
    float owed_ = 0;      // fractional particles the rate owes
};

}  // namespace shadeon
