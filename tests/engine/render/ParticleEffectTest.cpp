// The particle effect: emission over its duration, life of the particles, the room limit,
// looping, determinism from the world's seed, and a clean start for a pooled copy.
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "render/ParticleEffect.h"

namespace shadeon {
namespace {

// Switches the object off before adding the component, because the effect plays when its object is
// enabled. The caller can therefore set burst, rate and lifetime first and start it with
// setActive(true). The effect belongs to the world, so the reference must not outlive it.
ParticleEffect& effect(World& w) {
    SceneObject& o = w.createObject("Effect");
    o.setActive(false);
    ParticleEffect& e = o.addComponent<ParticleEffect>();
    return e;
}

struct EmissionCase {
    const char* what;
    int burst;
    float rate, duration;
    bool looping;
    int maxParticles;
    float lifetime;
    double seconds;   // run this long at 100 fps
    int expectCount;  // then this many live (give or take one burst of a looping effect)
    bool playing;
};

TEST(ParticleEffectTest, EmitsOverItsDurationAndPlaysWhileParticlesLive) {
    const std::vector<EmissionCase> cases{
        {"burst, alive", 10, 0, 0.1f, false, 64, 0.5f, 0.3, 10, true},
        {"burst, all dead", 10, 0, 0.1f, false, 64, 0.5f, 0.6, 0, false},
        {"rate over duration", 0, 100, 0.2f, false, 64, 1, 0.5, 20, true},
        {"room limit", 100, 0, 0.1f, false, 16, 1, 0.1, 16, true},
        {"looping bursts", 5, 0, 0.1f, true, 64, 0.25f, 1.0, 15, true},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        ParticleEffect& e = effect(w);
        e.burst = c.burst;
        e.rate = c.rate;
        e.duration = c.duration;
        e.looping = c.looping;
        e.maxParticles = c.maxParticles;
        e.lifetime = {c.lifetime, c.lifetime};
        e.object().setActive(true);  // plays on enable
        // Adding 0.5 before the cast rounds to the nearest step, so a product just under a whole
        // number, such as 59.999, still gives 60 steps instead of 59.
        for (int i = 0; i < static_cast<int>(c.seconds * 100 + 0.5); ++i) e.advance(0.01f);
        // For the looping case, bursts of 5 come every 0.1 s and live 0.25 s, so two or three
        // overlap. The tolerance of one burst accepts 10 to 20.
        EXPECT_NEAR(e.count(), c.expectCount, c.looping ? c.burst : 1);
        EXPECT_EQ(e.isPlaying(), c.playing);
    }
}

TEST(ParticleEffectTest, TheSameSeedGivesTheSameParticlesAndFlightFollowsAcceleration) {
    auto run = [](uint64_t seed) {
        World w;
        // The seed must be set before the effect is enabled, since enabling it already emits
        // particles.
        w.random().setSeed(seed);
        ParticleEffect& e = effect(w);
        e.object().setActive(true);
        for (int i = 0; i < 5; ++i) e.advance(0.02f);
        std::vector<float> out;
        for (const ParticleEffect::Particle& p : e.particles()) {
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime});
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    World w;
    ParticleEffect& e = effect(w);
    // Equal speed limits and no spread take the chance out of the launch, so the flight can be
    // worked out by hand.
    e.speed = {2, 2};
    e.spread = 0;
    e.acceleration = {0, -10, 0};
    e.object().setActive(true);
    for (int i = 0; i < 10; ++i) e.advance(0.01f);
    ASSERT_FALSE(e.particles().empty());
    const ParticleEffect::Particle& p = e.particles()[0];
    EXPECT_NEAR(p.position.z, 0.2f, 1e-4f);             // straight along forward at 2 m/s
    EXPECT_NEAR(p.velocity.y, -1.0f, 1e-4f);            // 0.1 s of -10 m/s^2
    // Only the sign is checked, because the drop depends on how velocity and position are stepped:
    // 0.05 m exactly, but 0.045 or 0.055 m with ten simple steps.
    EXPECT_LT(p.position.y, 0);
    EXPECT_FLOAT_EQ(e.sizeOf(p), e.size.x + (e.size.y - e.size.x) * (p.age / p.lifetime));
}

TEST(ParticleEffectTest, SwitchingOffClearsSoAPooledCopyStartsAfresh) {
    World w;
    ParticleEffect& e = effect(w);
    e.object().setActive(true);
    ASSERT_TRUE(e.isPlaying());
    e.object().setActive(false);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.count(), 0);
    // Without playOnEnable, enabling the object leaves the effect idle. An explicit play() then
    // emits the burst at once, before any advance().
    e.playOnEnable = false;
    e.object().setActive(true);
    EXPECT_FALSE(e.isPlaying());
    e.play();
    EXPECT_EQ(e.count(), e.burst);
    e.stop();
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying());  // its particles still fly
}

}  // namespace
}  // namespace shadeon
