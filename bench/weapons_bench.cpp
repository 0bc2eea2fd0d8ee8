// Benchmarks of the weapon layer against their budgets:
#if defined(__GNUC__) && !defined(__clang__)
// The replaced operator new and delete below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
//   Weapons/Volley/1000_bullets_1000_colliders  one frame's 1,000 pooled bullets shot at 1,000 box
//                                               targets: spawn, ray, impact effect, "TakeDamage"
//                                               to the target, return                 (<= 1 ms, no allocation)
//   Weapons/PoolTakeReturn                      a copy taken from a class-wide pool and returned (<= 100 ns)
// Allocations are counted by this program's operator new; after the warm-up shot the volley
// reports them per frame as the counter `allocs`, which must stay 0.
//
// Run: build/bin/weapons_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "StandardWorld.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "weapons/M_RegularBullet.h"
#include "weapons/RangeTarget.h"
#include "weapons/S_ObjectSpawner.h"

namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace shadeon::bench {
namespace {

using namespace shadeon::game;
using BulletPool = S_ObjectSpawner<Transform, M_GenericBullet>;
using Pool = S_ObjectSpawner<Transform>;

constexpr int kSide = 32;  // 32 x 32 = 1,024 targets, the first 1,000 shot at

// A wall of 1 m boxes 0.5 m apart at z = 30, each with health; a bullet template whose hits
// place a pooled puff.
struct Range {
    app::StandardWorld standard;
    World& world = standard.world();
    Transform* bullet = nullptr;
    Transform* puff = nullptr;
    std::vector<Vec3> targets;

    Range() {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                SceneObject& o = world.createObject("Target");
                const Vec3 p{(x - kSide / 2) * 1.5f, y * 1.5f, 30};
                o.transform().setPosition(p);
                o.addComponent<BoxCollider>();
                o.addComponent<RangeTarget>().health = 1 << 30;
                targets.push_back(p);
            }
        SceneObject& p = world.createObject("Puff");
        p.setActive(false);
        puff = &p.transform();
        SceneObject& b = world.createObject("Bullet");
        b.setActive(false);
        M_RegularBullet& rb = b.addComponent<M_RegularBullet>();
        rb.handleImpact.defaultImpact.explosionObj = puff;
        rb.damageInfo.damageInfo.damage = 1;
        bullet = &b.transform();
        world.step(1.0 / 60);
    }

    // 1,000 shots, each from 20 m in front of its target straight at it.
    void volley() {
        for (int i = 0; i < 1000; ++i) {
            const Vec3 at = targets[static_cast<std::size_t>(i)];
            Transform* copy = BulletPool::SpawnObject(*bullet, {at.x, at.y, 10}, Quat::identity());
            BulletPool::GetSavedComp(*copy)->Shoot();
        }
    }

    void returnPuffs() {
        for (const auto& pool : Pool::spawnedObjs().at("Puff"))
            for (const Ref<Transform>& c : pool.aList) c->object().setActive(false);
    }
};

void volley(benchmark::State& state) {
    Range range;
    range.volley();  // warm-up: the pools reach their size
    range.returnPuffs();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
        range.volley();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
        state.PauseTiming();
        range.returnPuffs();
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["per_bullet_ns"] =
        benchmark::Counter(static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_bullet_ns"] = benchmark::Counter(static_cast<double>(frames * 1000),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(volley)->Name("Weapons/Volley/1000_bullets_1000_colliders")->Unit(benchmark::kMillisecond);

void poolTakeReturn(benchmark::State& state) {
    app::StandardWorld standard;
    World& world = standard.world();
    SceneObject& t = world.createObject("Flash");
    t.setActive(false);
    Pool::MakeList(t.transform(), 4);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = gAllocations.load(std::memory_order_relaxed);
        Transform* copy = Pool::SpawnObject(t.transform());
        Pool::DespawnObject(*copy);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(poolTakeReturn)->Name("Weapons/PoolTakeReturn");

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
