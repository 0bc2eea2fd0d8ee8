// Benchmarks of clip animation against its budget:
//   Sample/1000_objects_3_clips   one frame of a world of 1,000 animated objects, each blending
//                                 three looping clips (walk, sway, recoil: position and rotation
//                                 curves of 3 to 5 keys on the object and one child) (<= 0.5 ms)
//
// Run: build/bin/anim_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "anim/Anim.h"
#include "anim/Animation.h"
#include "anim/AnimationSystem.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::bench {
namespace {

AnimationClipPtr makeClip(const std::string& name, float length, float amplitude) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrap = ClipWrap::Loop;
    auto wave = [&](float a) {
        Curve k;
        k.addKey({0, 0, 0, 0});
        k.addKey({length * 0.25f, a, 0, 0});
        k.addKey({length * 0.5f, 0, 0, 0});
        k.addKey({length * 0.75f, -a, 0, 0});
        k.addKey({length, 0, 0, 0});
        return k;
    };
    for (ClipProperty p : {ClipProperty::PositionX, ClipProperty::PositionY, ClipProperty::PositionZ})
        c->curves.push_back({"", p, wave(amplitude * 0.05f)});
    for (ClipProperty p : {ClipProperty::RotationX, ClipProperty::RotationY, ClipProperty::RotationZ})
        c->curves.push_back({"", p, wave(amplitude * 5)});
    c->curves.push_back({"Slide", ClipProperty::PositionZ, Curve::linear(0, 0, length, -0.1f * amplitude)});
    c->finish();
    return c;
}

void BM_Sample(benchmark::State& state) {
    registerAnimClasses();
    World world;
    AnimationSystem system(world);
    const AnimationClipPtr walk = makeClip("Walk", 1.0f, 1), sway = makeClip("Sway", 2.5f, 0.5f),
                           recoil = makeClip("Recoil", 0.3f, 2);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Gun" + std::to_string(i));
        world.createObject("Slide", &o.transform());
        Animation& a = o.addComponent<Animation>();
        a.addClip(walk);
        a.addClip(sway);
        a.addClip(recoil);
        a.state("Recoil")->layer = 1;
        a.play("Walk");
        a.blend("Sway", 0.4f, 0);
        a.blend("Recoil", 0.3f, 0);
        a.state("Walk")->time = 0.001f * static_cast<float>(i);
    }
    // Whole frames of a world that holds nothing else, so the clips' times advance as in play.
    for (auto _ : state) world.step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Sample)->Name("Sample/1000_objects_3_clips")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
