// The query tree against a plain list of the same boxes: after any mix of additions, moves and
// removals, a ray walk visits exactly the boxes the ray enters, and pruning finds the nearest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "physics/detail/QueryTree.h"
#include "physics/detail/QueryWalk.h"

namespace shadeon::test {
namespace {

using detail::ColliderEntry;
using detail::QueryTree;
using detail::QueryWalk;

// Leaves stand for entries the tree never reads: distinct, aligned, made-up addresses.
ColliderEntry* fakeEntry(int id) { return reinterpret_cast<ColliderEntry*>(static_cast<uintptr_t>(id + 1) * 16); }

// `slot` is the handle that `tree.insert` returned, needed for later moves and removals; the
// bounds are the model's own copy of what the tree was last told.
struct Leaf {
    int slot = -1;
    float min[3], max[3];
};

// The same box test the walk makes, one box at a time.
bool enters(Vec3 o, Vec3 d, const Leaf& b, float reach, float& t) {
    // Starting at 0 ignores what lies behind the origin, so a ray that begins inside a box enters
    // it at t = 0.
    float lo = 0, hi = reach;
    for (int a = 0; a < 3; ++a) {
        // A large finite number instead of infinity: an origin exactly on a face gives 0 * 1e18 =
        // 0, where infinity would give NaN. Off the slab both ends get the same huge magnitude and
        // sign, so the box is missed.
        const float inv = d[a] == 0 ? 1e18f : 1 / d[a];
        float t0 = (b.min[a] - o[a]) * inv, t1 = (b.max[a] - o[a]) * inv;
        if (t1 < t0) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    // Written on a miss too, so `t` means something only when the result is true.
    t = lo;
    return lo <= hi;
}

// Applies each change to both the tree and the plain list, then compares the two.
class Model {
public:
    explicit Model(unsigned seed) : rng_(seed) {}

    // Ids are never reused, even when the tree reuses a slot, so a visit to a removed box shows up
    // as an unexpected entry.
    void add() {
        Leaf l;
        place(l);
        l.slot = tree.insert(fakeEntry(next_), l.min, l.max);
        leaves_[next_++] = l;
        ids_.push_back(next_ - 1);
    }
    // Either way the box lands anywhere in the world; `far` only raises the largest half extent
    // from 1.5 to 6.
    void moveOne(bool far) {
        if (ids_.empty()) return;
        Leaf& l = leaves_[pick()];
        place(l, far);
        tree.move(l.slot, l.min, l.max);
    }
    // A small step, as a character takes each frame.
    void nudgeOne() {
        if (ids_.empty()) return;
        Leaf& l = leaves_[pick()];
        const float step = std::uniform_real_distribution<float>(-0.05f, 0.05f)(rng_);
        l.min[0] += step;
        l.max[0] += step;
        tree.move(l.slot, l.min, l.max);
    }
    // Draws an index rather than an id because `ids_` must lose the element too; the slot is read
    // before the leaf is erased.
    void removeOne() {
        if (ids_.empty()) return;
        const auto at = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(ids_.size()) - 1)(rng_));
        tree.remove(leaves_[ids_[at]].slot);
        leaves_.erase(ids_[at]);
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // Casts rays; checks every visit set, and the nearest box found with pruning.
    void check(int rays) {
        tree.prepare();
        std::uniform_real_distribution<float> u(-60, 60);
        for (int i = 0; i < rays; ++i) {
            const Vec3 o{u(rng_), u(rng_) * 0.05f, u(rng_)};
            // Every third ray is exactly level, which exercises the zero-direction case in
            // `enters`.
            Vec3 d{u(rng_), u(rng_) * (i % 3 == 0 ? 0.0f : 0.1f), u(rng_)};
            d = d.normalized();
            const float reach = 80;
            std::set<ColliderEntry*> expected;
            float nearest = reach;
            for (const auto& [id, leaf] : leaves_) {
                float t = 0;
                if (enters(o, d, leaf, reach, t)) {
                    expected.insert(fakeEntry(id));
                    nearest = std::min(nearest, t);
                }
            }
            std::set<ColliderEntry*> visited;
            // Returning `r` unchanged keeps the full reach, so nothing is pruned and the visits
            // must equal the expected set.
            walk_.ray({&tree}, o, d, reach, [&](ColliderEntry* e, float r) {
                EXPECT_TRUE(visited.insert(e).second) << "visited twice";
                return r;
            });
            ASSERT_EQ(visited, expected) << "ray " << i;
            // With pruning: each visit shortens the reach to its own box entry.
            float found = reach;
            walk_.ray({&tree}, o, d, reach, [&](ColliderEntry* e, float r) {
                // Undoes `fakeEntry`: id 4 became address 80, and 80 / 16 - 1 = 4.
                const auto id = static_cast<int>(reinterpret_cast<uintptr_t>(e) / 16) - 1;
                float t = 0;
                if (enters(o, d, leaves_.at(id), r, t)) found = std::min(found, t);
                return found;
            });
            // Exact equality holds because both sides take t from `enters`, where a shorter reach
            // changes only the hit test, not t. If nothing is hit, both stay at 80.
            ASSERT_EQ(found, nearest) << "ray " << i;
        }
    }

    QueryTree tree;

private:
    // Needs a non-empty `ids_`, which callers check first; otherwise the range would be 0 to -1.
    int pick() {
        return ids_[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(ids_.size()) - 1)(rng_))];
    }
    void place(Leaf& l, bool far = false) {
        std::uniform_real_distribution<float> u(-50, 50), s(0.2f, far ? 6.0f : 1.5f);
        const float c[3] = {u(rng_), std::uniform_real_distribution<float>(0, 2)(rng_), u(rng_)};
        for (int a = 0; a < 3; ++a) {
            const float h = s(rng_);
            l.min[a] = c[a] - h;
            l.max[a] = c[a] + h;
        }
    }

    // Shared by changes and rays, so adding a check also alters the boxes drawn after it.
    std::mt19937 rng_;
    QueryWalk walk_;
    std::map<int, Leaf> leaves_;
    std::vector<int> ids_;
    int next_ = 0;
};

// How many changes of each kind to make to a tree already built over 500 boxes.
struct Mix {
    const char* name;
    int adds, moves, farMoves, nudges, removes;
    bool rebuildsAgain;  // the changes are enough for the next query to rebuild
};

TEST(QueryTreeTest, WalksMatchTheBoxListAfterEveryKindOfChange) {
    const Mix mixes[] = {
        {"a few additions wait in pending nodes", 5, 0, 0, 0, 0, false},
        {"many additions", 300, 0, 0, 0, 0, true},
        {"a few moves refit their branches", 0, 6, 0, 0, 0, false},
        {"many moves refit every node", 0, 300, 0, 0, 0, false},
        {"moves across the world", 0, 0, 40, 0, 0, false},
        {"moves enough to spoil the tree", 0, 600, 0, 0, 0, true},
        {"many small steps keep the tree", 0, 0, 0, 2000, 0, false},
        {"removals", 0, 0, 0, 0, 30, false},
        {"removals and additions reusing their slots", 8, 0, 0, 0, 8, false},
        {"everything at once", 10, 20, 5, 100, 10, false},
    };
    for (const Mix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        // The same seed gives each mix the same 500 starting boxes.
        Model m(7);
        for (int i = 0; i < 500; ++i) m.add();
        m.check(50);
        EXPECT_EQ(m.tree.builds(), 1u);
        // Removals come before additions so that freed slots are there to be reused.
        for (int i = 0; i < mix.removes; ++i) m.removeOne();
        for (int i = 0; i < mix.adds; ++i) m.add();
        for (int i = 0; i < mix.moves; ++i) m.moveOne(false);
        for (int i = 0; i < mix.farMoves; ++i) m.moveOne(true);
        for (int i = 0; i < mix.nudges; ++i) {
            m.nudgeOne();
            if (i % 100 == 99) m.check(5);  // walks between the steps
        }
        m.check(300);
        // Read after the check, since a rebuild waits for the next query.
        EXPECT_EQ(m.tree.builds(), mix.rebuildsAgain ? 2u : 1u);
        m.check(50);  // and again, with nothing changed since
    }
}

TEST(QueryTreeTest, SmallAndEmptyTrees) {
    for (int count : {0, 1, 3, 4, 5, 17}) {
        SCOPED_TRACE(count);
        Model m(count + 1);
        for (int i = 0; i < count; ++i) m.add();
        m.check(40);
        // Empties the tree again, so the last check expects no visits at all.
        for (int i = 0; i < count; ++i) m.removeOne();
        m.check(10);
    }
}

}  // namespace
}  // namespace shadeon::test
