// The crowd's velocity sampler against Detour's obstacle avoidance, whose maths it keeps: on
// random scenes of neighbours and walls both must pick the very same velocity. And its two
// sweeps, four obstacles at a time and one at a time, against each other on the scenes where
// their lane arithmetic differs most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <recastnavigation/DetourObstacleAvoidance.h>

#include "nav/detail/VelocitySampler.h"

namespace shadeon::detail {
namespace {

struct Scene {
    float pos[3], vel[3], dvel[3], radius, vmax;
    int ncircles = 0, nsegments = 0;
    float cpos[6][3], cvel[6][3], cdvel[6][3], crad[6];
    float seg[8][6];
};

Scene randomScene(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1, 1);
    Scene s{};
    auto vec = [&](float* v, float scale) {
        v[0] = u(rng) * scale;
        v[1] = u(rng) * 0.3f;
        v[2] = u(rng) * scale;
    };
    vec(s.pos, 5);
    vec(s.vel, 3);
    vec(s.dvel, 3.5f);
    if (rng() % 8 == 0) s.dvel[0] = s.dvel[2] = 0;  // an agent that has arrived
    s.radius = 0.3f + 0.3f * (u(rng) + 1);
    s.vmax = rng() % 10 == 0 ? 0 : 3.5f * (u(rng) + 1.2f);
    s.ncircles = static_cast<int>(rng() % 7);
    for (int i = 0; i < s.ncircles; ++i) {
        vec(s.cpos[i], 2);
        for (int k = 0; k < 3; ++k) s.cpos[i][k] += s.pos[k];
        if (rng() % 6 == 0) std::memcpy(s.cpos[i], s.pos, sizeof s.pos);  // right on top
        vec(s.cvel[i], 3);
        vec(s.cdvel[i], 3);
        s.crad[i] = 0.3f + 0.3f * (u(rng) + 1);
    }
    s.nsegments = static_cast<int>(rng() % 9);
    for (int i = 0; i < s.nsegments; ++i) {
        vec(s.seg[i], 3);
        vec(s.seg[i] + 3, 3);
        for (int k = 0; k < 3; ++k) {
            s.seg[i][k] += s.pos[k];
            s.seg[i][k + 3] += s.pos[k];
        }
        if (rng() % 5 == 0) {  // a wall through the agent or within a hair of it
            std::memcpy(s.seg[i], s.pos, sizeof s.pos);
            std::memcpy(s.seg[i] + 3, s.pos, sizeof s.pos);
            s.seg[i][0] -= 1;
            s.seg[i][3] += 1;
            s.seg[i][5] += u(rng) * 0.03f;
            if (rng() % 2) std::swap_ranges(s.seg[i], s.seg[i] + 3, s.seg[i] + 3);
        }
    }
    return s;
}

TEST(VelocitySamplerTest, PicksDetoursVelocityToTheBit) {
#if defined(__aarch64__)
    // Our code is built without fused multiply-adds so that it rounds as on x86; Debian's arm64
    // Detour is built with them, so its last bits differ from ours there. The sweeps' test below
    // and the traces compared with the x86 build (scripts/trace-compare) hold the sampler there.
    GTEST_SKIP() << "Debian's arm64 Detour rounds with fused multiply-adds, this build without";
#endif
    struct Pattern {
        int divs, rings, depth;
    };
    // The crowd's set-up, and Detour's own default.
    for (const Pattern pattern : {Pattern{5, 2, 1}, Pattern{7, 2, 5}}) {
        SCOPED_TRACE(pattern.divs);
        VelocitySampler::Params ours;
        ours.divs = pattern.divs;
        ours.rings = pattern.rings;
        ours.depth = pattern.depth;
        VelocitySampler sampler(ours);
        dtObstacleAvoidanceParams theirs{};
        theirs.velBias = ours.velBias;
        theirs.weightDesVel = ours.weightDesVel;
        theirs.weightCurVel = ours.weightCurVel;
        theirs.weightSide = ours.weightSide;
        theirs.weightToi = ours.weightToi;
        theirs.horizTime = ours.horizTime;
        theirs.gridSize = 33;
        theirs.adaptiveDivs = static_cast<unsigned char>(ours.divs);
        theirs.adaptiveRings = static_cast<unsigned char>(ours.rings);
        theirs.adaptiveDepth = static_cast<unsigned char>(ours.depth);
        dtObstacleAvoidanceQuery* detour = dtAllocObstacleAvoidanceQuery();
        ASSERT_TRUE(detour->init(VelocitySampler::kMaxCircles, VelocitySampler::kMaxSegments));
        std::mt19937 rng(5);
        int differing = 0;
        for (int n = 0; n < 20000; ++n) {
            const Scene s = randomScene(rng);
            sampler.reset();
            detour->reset();
            for (int i = 0; i < s.ncircles; ++i) {
                sampler.addCircle(s.cpos[i], s.crad[i], s.cvel[i], s.cdvel[i]);
                detour->addCircle(s.cpos[i], s.crad[i], s.cvel[i], s.cdvel[i]);
            }
            for (int i = 0; i < s.nsegments; ++i) {
                sampler.addSegment(s.seg[i], s.seg[i] + 3);
                detour->addSegment(s.seg[i], s.seg[i] + 3);
            }
            float a[3], b[3];
            sampler.sample(s.pos, s.radius, s.vmax, s.vel, s.dvel, a);
            detour->sampleVelocityAdaptive(s.pos, s.radius, s.vmax, s.vel, s.dvel, b, &theirs, nullptr);
            if (std::memcmp(a, b, sizeof a) != 0 && ++differing <= 3)
                ADD_FAILURE() << "scene " << n << ": (" << a[0] << ", " << a[2] << ") against Detour's (" << b[0]
                              << ", " << b[2] << ")";
        }
        EXPECT_EQ(differing, 0);
        dtFreeObstacleAvoidanceQuery(detour);
    }
}

void sampleScene(VelocitySampler& sampler, const Scene& s, float* nvel) {
    sampler.reset();
    for (int i = 0; i < s.ncircles; ++i) sampler.addCircle(s.cpos[i], s.crad[i], s.cvel[i], s.cdvel[i]);
    for (int i = 0; i < s.nsegments; ++i) sampler.addSegment(s.seg[i], s.seg[i] + 3);
    sampler.sample(s.pos, s.radius, s.vmax, s.vel, s.dvel, nvel);
}

// An agent at the origin heading along +z at 2 m/s (top speed 3.5), radius 0.4.
Scene agent() {
    Scene s{};
    s.vel[2] = 2;
    s.dvel[2] = 2;
    s.radius = 0.4f;
    s.vmax = 3.5f;
    return s;
}
void addCircle(Scene& s, float x, float z, float vx, float vz, float radius = 0.4f) {
    const int i = s.ncircles++;
    s.cpos[i][0] = x;
    s.cpos[i][2] = z;
    s.cvel[i][0] = s.cdvel[i][0] = vx;
    s.cvel[i][2] = s.cdvel[i][2] = vz;
    s.crad[i] = radius;
}
void addWall(Scene& s, float x0, float z0, float x1, float z1) {
    float* w = s.seg[s.nsegments++];
    w[0] = x0;
    w[2] = z0;
    w[3] = x1;
    w[5] = z1;
}

TEST(VelocitySamplerTest, BothSweepsPickTheSameVelocityToTheBit) {
    if (!VelocitySampler::hasVectorSweep()) GTEST_SKIP() << "no vector unit on this machine: one sweep only";
    struct Case {
        std::string name;
        Scene scene;
    };
    std::vector<Case> cases;
    cases.push_back({"alone", agent()});
    {
        Scene s = agent();
        addCircle(s, 0, 3, 0, -2);
        cases.push_back({"a neighbour head-on", s});
    }
    {
        Scene s = agent();
        addCircle(s, 0.3f, 0.2f, 0, 0);
        addCircle(s, 0, 0, 1, 0);  // right on top: no direction to it
        cases.push_back({"overlapping neighbours", s});
    }
    {
        Scene s = agent();
        addCircle(s, 0.8f, 0, 0, 2);  // touching exactly, moving alongside
        cases.push_back({"a neighbour at contact, alongside", s});
    }
    {
        Scene s = agent();
        for (int i = 0; i < VelocitySampler::kMaxCircles; ++i)
            addCircle(s, std::cos(static_cast<float>(i)) * 1.5f, std::sin(static_cast<float>(i)) * 1.5f, -0.5f, 0.5f);
        cases.push_back({"every circle lane, into the second set of four", s});
    }
    {
        Scene s = agent();
        addWall(s, -1, 0.005f, 1, 0.005f);  // within a centimetre: touching
        addWall(s, -1, 2, 1, 2);
        cases.push_back({"a wall touched and one ahead", s});
    }
    {
        Scene s = agent();
        addWall(s, 0.5f, -1, 0.5f, 3);  // parallel to the desired velocity
        addWall(s, 0, 1, 0, 1);         // a wall of no length
        cases.push_back({"a parallel wall and a point", s});
    }
    {
        Scene s = agent();
        for (int i = 0; i < VelocitySampler::kMaxSegments; ++i) {
            const float a = static_cast<float>(i) * 0.785f;
            addWall(s, std::cos(a) * 1.2f, std::sin(a) * 1.2f, std::cos(a + 0.785f) * 1.2f, std::sin(a + 0.785f) * 1.2f);
        }
        addCircle(s, 0.5f, 0.5f, 0, 0);
        cases.push_back({"boxed in by every wall lane", s});
    }
    {
        Scene s = agent();
        s.dvel[2] = 0;
        s.vel[0] = -0.0f;
        addCircle(s, -0.0f, 1, -0.0f, 0);
        cases.push_back({"arrived, signed zeros", s});
    }
    {
        Scene s = agent();
        s.vmax = 0;
        addCircle(s, 0, 1, 0, 0);
        addWall(s, -1, 1, 1, 1);
        cases.push_back({"no top speed", s});
    }
    {
        Scene s = agent();
        s.pos[0] = s.pos[2] = 40000;  // far from the origin: coarse floats
        addCircle(s, 40000.5f, 40001, 0, -1);
        addWall(s, 39999, 40002, 40001, 40002);
        cases.push_back({"far from the origin", s});
    }
    std::mt19937 rng(11);
    for (int n = 0; n < 2000; ++n) cases.push_back({"random scene " + std::to_string(n), randomScene(rng)});

    VelocitySampler::Params crowd;
    crowd.divs = 5;
    crowd.rings = 2;
    crowd.depth = 1;
    for (const VelocitySampler::Params& params : {crowd, VelocitySampler::Params{}}) {
        VelocitySampler vector(params, VelocitySampler::Sweep::Vector);
        VelocitySampler scalar(params, VelocitySampler::Sweep::Scalar);
        for (const Case& c : cases) {
            float a[3], b[3];
            sampleScene(vector, c.scene, a);
            sampleScene(scalar, c.scene, b);
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << c.name << " (" << params.divs << " directions): ("
                                                      << a[0] << ", " << a[2] << ") one at a time (" << b[0]
                                                      << ", " << b[2] << ")";
        }
    }
}

// The velocities of a set of random scenes, folded into one number (FNV-1a over their bits).
// The expected value is that of the x86 build, where the sampler agrees with Detour to the bit
// (above): on every machine the crowd must steer its agents the same way, so that runs give the
// same traces everywhere.
TEST(VelocitySamplerTest, PicksTheSameVelocitiesOnEveryMachine) {
    VelocitySampler::Params crowd;
    crowd.divs = 5;
    crowd.rings = 2;
    crowd.depth = 1;
    for (const VelocitySampler::Sweep sweep : {VelocitySampler::Sweep::Vector, VelocitySampler::Sweep::Scalar}) {
        VelocitySampler sampler(crowd, sweep);
        std::mt19937 rng(23);
        std::uint64_t h = 14695981039346656037ull;
        for (int n = 0; n < 5000; ++n) {
            float v[3];
            sampleScene(sampler, randomScene(rng), v);
            for (const float f : v) {
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                for (int k = 0; k < 4; ++k) h = (h ^ ((bits >> (8 * k)) & 0xFF)) * 1099511628211ull;
            }
        }
        EXPECT_EQ(h, 10015511000984382723ull) << (sweep == VelocitySampler::Sweep::Vector ? "four at a time" : "one at a time");
    }
}

}  // namespace
}  // namespace shadeon::detail
