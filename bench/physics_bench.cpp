// Benchmarks of the physics module against their budgets:
//   ControllerMove/among_1000_boxes   one character-controller move among 1,000 static boxes  (<= 10 us)
//   ControllerCrowd/1000_on_a_floor   a fixed step with 1,000 controllers walking on one floor (<= 10 ms)
//   RayCast/1000_boxes                nearest-hit rays against 1,000 boxes                    (>= 1,000,000/s)
//   Volumes/1000_triggers_100_bodies  a fixed step with 1,000 trigger volumes, 100 moving bodies (<= 1 ms)
//   Vehicles/20_carts_driving         a fixed step with 20 four-wheeled carts driving among 1,000 boxes (<= 0.5 ms)
// Each times only the work it names and reports the cost of one item as a counter.
//
// Run: build/bin/physics_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace shadeon::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A small deterministic generator, so every run builds the same world.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    float next() {  // [0, 1)
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

void addBox(World& world, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject& o = world.createObject("Box");
    o.transform().setPosition(position);
    BoxCollider& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    b.setTrigger(trigger);
}

void addFloor(World& world, float size) { addBox(world, {0, -0.5f, 0}, {size, 1, size}); }

// 1,000 boxes of 0.5 to 2 m standing on the floor across a square of `extent` metres.
void scatterBoxes(World& world, float extent, Lcg& rng) {
    for (int i = 0; i < 1000; ++i) {
        const Vec3 size{rng.range(0.5f, 2), rng.range(0.5f, 2), rng.range(0.5f, 2)};
        addBox(world, {rng.range(-extent / 2, extent / 2), size.y / 2, rng.range(-extent / 2, extent / 2)}, size);
    }
}

// Walks in a straight line, turning a little every step, and back towards the centre when far out.
class Walker : public Behaviour {
public:
    CharacterController* controller = nullptr;
    float heading = 0;  // [Unit: rad]
    float turn = 0.01f;
    float speed = 3;
    void onFixedStep() override { walk(time().frameTime()); }
    void walk(float dt) {
        heading += turn;
        Vec3 p = transform().position();
        if (p.x * p.x + p.z * p.z > 40 * 40) heading = std::atan2(-p.x, -p.z);
        const Vec3 v{std::sin(heading) * speed, -2, std::cos(heading) * speed};
        controller->move(v * dt);
    }
    static void describe(ClassBuilder<Walker>& c) { c.name("BenchWalker").base<Behaviour>(); }
};

void controllerMove(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    Lcg rng(7);
    addFloor(world, 120);
    scatterBoxes(world, 100, rng);
    SceneObject& player = world.createObject("Player");
    player.transform().setPosition({0, 3, 0});
    CharacterController& cc = player.addComponent<CharacterController>();
    Walker& walker = player.addComponent<Walker>();
    walker.controller = &cc;
    walker.setEnabled(false);  // driven by hand below
    for (int i = 0; i < 100; ++i) walker.walk(0.02f);  // settle on the ground

    int64_t moves = 0;
    int64_t touched = 0;
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            walker.walk(0.02f);
            touched += has(cc.collisionFlags(), CollisionFlags::Sides) ? 1 : 0;
        }
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        moves += 100;
        state.SetIterationTime(d * 1e-9);
    }
    state.counters["us_per_move"] = ns / moves * 1e-3;
    state.counters["moves_at_a_box"] = static_cast<double>(touched) / moves;
}
BENCHMARK(controllerMove)->Name("ControllerMove/among_1000_boxes")->UseManualTime()->Unit(benchmark::kMicrosecond);

void controllerCrowd(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    Lcg rng(11);
    addFloor(world, 200);
    std::vector<CharacterController*> crowd;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = world.createObject("Walker");
        // A grid 2.5 m apart, so neighbours meet now and then.
        o.transform().setPosition({(i % 32) * 2.5f - 40, 1.1f, (i / 32) * 2.5f - 40});
        CharacterController& cc = o.addComponent<CharacterController>();
        Walker& w = o.addComponent<Walker>();
        w.controller = &cc;
        w.heading = rng.range(0, 6.283f);
        w.turn = rng.range(-0.05f, 0.05f);
        w.speed = rng.range(1, 4);
    }
    for (int i = 0; i < 20; ++i) world.step(0.02);  // start and settle

    int64_t steps = 0;
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.step(0.02);  // exactly one fixed step
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        ++steps;
        state.SetIterationTime(d * 1e-9);
    }
    state.counters["ms_per_step"] = ns / steps * 1e-6;
    state.counters["us_per_controller"] = ns / steps / 1000 * 1e-3;
}
BENCHMARK(controllerCrowd)->Name("ControllerCrowd/1000_on_a_floor")->UseManualTime()->Unit(benchmark::kMillisecond);

void rayCasts(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    Lcg rng(3);
    scatterBoxes(world, 100, rng);
    // Rays from eye height in every horizontal direction and somewhat down, up to 50 m.
    struct Query {
        Vec3 origin, direction;
    };
    std::vector<Query> queries;
    for (int i = 0; i < 4096; ++i) {
        const float a = rng.range(0, 6.283f);
        queries.push_back({{rng.range(-50, 50), 1.6f, rng.range(-50, 50)},
                           Vec3{std::sin(a), rng.range(-0.3f, 0.1f), std::cos(a)}.normalized()});
    }
    int64_t rays = 0, hits = 0;
    double ns = 0;
    RayHit hit;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Query& q : queries) hits += physics.rayCast(q.origin, q.direction, hit, 50) ? 1 : 0;
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        rays += static_cast<int64_t>(queries.size());
        state.SetIterationTime(d * 1e-9);
    }
    state.counters["rays_per_second"] = rays / (ns * 1e-9);
    state.counters["ns_per_ray"] = ns / rays;
    state.counters["hit_ratio"] = static_cast<double>(hits) / rays;
}
BENCHMARK(rayCasts)->Name("RayCast/1000_boxes")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Counts the notifications it receives, like a script that reacts to them.
class VolumeCounter : public Behaviour, public VolumeListener {
public:
    int64_t count = 0;
    void onVolumeEnter(Collider&) override { ++count; }
    void onVolumeStay(Collider&) override { ++count; }
    void onVolumeLeave(Collider&) override { ++count; }
    static void describe(ClassBuilder<VolumeCounter>& c) { c.name("BenchVolumeCounter").base<Behaviour>(); }
};

void volumes(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    Lcg rng(5);
    // A 40 x 25 grid of 2 m trigger volumes, 3 m apart, each listening.
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = world.createObject("Zone");
        o.transform().setPosition({(i % 40) * 3.0f - 60, 1, (i / 40) * 3.0f - 37.5f});
        BoxCollider& b = o.addComponent<BoxCollider>();
        b.setSize({2, 2, 2});
        b.setTrigger(true);
        o.addComponent<VolumeCounter>();
    }
    // 100 balls flying through them without gravity, bouncing between four walls.
    addBox(world, {0, 1, 40}, {130, 4, 1});
    addBox(world, {0, 1, -41}, {130, 4, 1});
    addBox(world, {63, 1, 0}, {1, 4, 90});
    addBox(world, {-64, 1, 0}, {1, 4, 90});
    std::vector<VolumeCounter*> counters;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = world.createObject("Ball");
        o.transform().setPosition({rng.range(-55, 55), 1, rng.range(-35, 35)});
        o.addComponent<SphereCollider>().setRadius(0.4f);
        RigidBody& body = o.addComponent<RigidBody>();
        body.setUseGravity(false);
        const float a = rng.range(0, 6.283f);
        body.setVelocity({std::sin(a) * 8, 0, std::cos(a) * 8});
        counters.push_back(&o.addComponent<VolumeCounter>());
    }
    for (int i = 0; i < 10; ++i) world.step(0.02);

    int64_t steps = 0;
    double ns = 0;
    int64_t before = 0;
    for (VolumeCounter* c : counters) before += c->count;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.step(0.02);
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        ++steps;
        state.SetIterationTime(d * 1e-9);
    }
    int64_t after = 0;
    for (VolumeCounter* c : counters) after += c->count;
    state.counters["ms_per_step"] = ns / steps * 1e-6;
    state.counters["body_notices_per_step"] = static_cast<double>(after - before) / steps;
}
BENCHMARK(volumes)->Name("Volumes/1000_triggers_100_bodies")->UseManualTime()->Unit(benchmark::kMicrosecond);

// 20 carts (200 kg bodies on four wheel colliders) driving circles on a floor strewn with boxes,
// each cart steering and driving by a step-dependent input, as a script would every step.
void vehicles(benchmark::State& state) {
    World world;
    PhysicsWorld physics(world);
    Lcg rng(9);
    addFloor(world, 400);
    scatterBoxes(world, 150, rng);
    std::vector<std::vector<WheelCollider*>> carts;
    for (int i = 0; i < 20; ++i) {
        SceneObject& root = world.createObject("Cart");
        root.transform().setPositionAndRotation({(i % 5) * 12.0f - 24, 0.6f, (i / 5) * 12.0f - 18},
                                                Quat::euler(0, i * 18.0f, 0));
        root.addComponent<RigidBody>().setMass(200);
        SceneObject& shell = world.createObject("Shell", &root.transform());
        shell.transform().setLocalPosition({0, 0.3f, 0});
        shell.addComponent<BoxCollider>().setSize({1.4f, 0.4f, 2.4f});
        std::vector<WheelCollider*> wheels;
        for (Vec3 mount : {Vec3{-0.75f, 0, 0.85f}, Vec3{0.75f, 0, 0.85f}, Vec3{-0.75f, 0, -0.85f}, Vec3{0.75f, 0, -0.85f}}) {
            SceneObject& w = world.createObject("Wheel", &root.transform());
            w.transform().setLocalPosition(mount);
            WheelCollider& wheel = w.addComponent<WheelCollider>();
            wheel.setRadius(0.3f);
            wheels.push_back(&wheel);
        }
        carts.push_back(wheels);
    }
    for (int i = 0; i < 50; ++i) world.step(0.02);

    int64_t steps = 0;
    double ns = 0;
    for (auto _ : state) {
        for (std::size_t c = 0; c < carts.size(); ++c) {
            const float phase = static_cast<float>(steps % 500) / 500.0f;
            for (std::size_t w = 0; w < 4; ++w) {
                carts[c][w]->setMotorTorque(phase < 0.8f ? 60.0f : 0.0f);
                carts[c][w]->setBrakeTorque(phase < 0.8f ? 0.0f : 400.0f);
                if (w < 2) carts[c][w]->setSteerAngle(c % 2 ? 15.0f : -15.0f);
            }
        }
        const auto t0 = Clock::now();
        world.step(0.02);
        const double d = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        ns += d;
        ++steps;
        state.SetIterationTime(d * 1e-9);
    }
    state.counters["ms_per_step"] = ns / steps * 1e-6;
    state.counters["us_per_vehicle"] = ns / steps / carts.size() * 1e-3;
}
BENCHMARK(vehicles)->Name("Vehicles/20_carts_driving")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
