// The crowd's velocity sampler against Detour's obstacle avoidance, whose maths it keeps: on
// random scenes of neighbours and walls both must pick the very same velocity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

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

}  // namespace
}  // namespace shadeon::detail
