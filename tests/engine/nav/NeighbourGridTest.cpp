// The crowd's neighbour grid against a search through every item: the same nearest neighbours,
// in the same order, for agents on stacked storeys, on stairs between them and off the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "nav/detail/NeighbourGrid.h"

namespace shadeon::detail {
namespace {

struct Agent {
    float pos[3];
    float height;
};

std::vector<NeighbourGrid::Neighbour> bruteForce(const std::vector<Agent>& agents, int self, float range, int max) {
    std::vector<NeighbourGrid::Neighbour> found;
    const Agent& a = agents[static_cast<std::size_t>(self)];
    for (std::size_t j = 0; j < agents.size(); ++j) {
        const Agent& b = agents[j];
        if (static_cast<int>(j) == self || std::fabs(a.pos[1] - b.pos[1]) >= (a.height + b.height) / 2.0f) continue;
        const float dx = a.pos[0] - b.pos[0], dz = a.pos[2] - b.pos[2];
        const float d = dx * dx + dz * dz;
        if (d <= range * range) found.push_back({static_cast<int>(j), d});
    }
    std::stable_sort(found.begin(), found.end(), [](auto& l, auto& r) { return l.distSqr < r.distSqr; });
    if (static_cast<int>(found.size()) > max) found.resize(static_cast<std::size_t>(max));
    return found;
}

TEST(NeighbourGridTest, FindsTheNearestOnTheAgentsOwnLevelAsASearchThroughAllDoes) {
    // Four storeys 3 m apart over a 40 x 20 m box; some agents between storeys (stairs), some
    // beyond the box (its border cells hold them), heights from 1 to 3 m.
    const float lo[3] = {-20, -3, -10}, hi[3] = {20, 6, 10};
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(0, 1);
    for (const int count : {1, 40, 600}) {
        std::vector<Agent> agents;
        for (int i = 0; i < count; ++i) {
            Agent a{{-21 + 42 * u(rng), -3 + 3.0f * static_cast<float>(rng() % 4), -11 + 22 * u(rng)}, 1 + 2 * u(rng)};
            if (rng() % 5 == 0) a.pos[1] += 3 * u(rng);
            agents.push_back(a);
        }
        // A dense stack: a crowd upstairs right above two agents downstairs.
        for (int i = 0; i < 50 && count > 1; ++i)
            agents.push_back({{0.3f * static_cast<float>(i % 10), 3, 0.3f * static_cast<float>(i / 10)}, 2});
        agents.push_back({{1, 0, 1}, 2});
        agents.push_back({{1.5f, 0, 1}, 2});
        NeighbourGrid grid(static_cast<int>(agents.size()), lo, hi, 1.0f, 1.0f);
        grid.clear();
        for (std::size_t i = 0; i < agents.size(); ++i) grid.add(static_cast<int>(i), agents[i].pos, agents[i].height);
        grid.build();
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (const float range : {0.5f, 4.0f}) {
                NeighbourGrid::Neighbour got[6];
                const int n = grid.query(agents[i].pos, agents[i].height, range, static_cast<int>(i), got, 6);
                const auto want = bruteForce(agents, static_cast<int>(i), range, 6);
                ASSERT_EQ(n, static_cast<int>(want.size())) << "agent " << i << " of " << agents.size();
                for (int k = 0; k < n; ++k) EXPECT_EQ(got[k].distSqr, want[static_cast<std::size_t>(k)].distSqr);
            }
        // The agent downstairs has its neighbour, whatever stands above.
        NeighbourGrid::Neighbour got[6];
        const int last = static_cast<int>(agents.size()) - 1;
        ASSERT_GE(grid.query(agents.back().pos, 2, 4, last, got, 6), 1);
        EXPECT_EQ(got[0].id, last - 1);
    }
}

}  // namespace
}  // namespace shadeon::detail
