// Benchmarks of the UI layout, text and painting against their budgets:
//   UiLayout/menu        lays out a menu of 22 labelled buttons on a panel             (<= 10 us)
//   UiPaint/menu         the same laid out and painted into a draw list, glyphs cached (<= 100 us)
//   UiHitTest/menu       the element under a pointer on that menu                     (<= 1 us)
//   TextLayout/paragraph 400 characters broken into lines and placed, glyphs cached   (<= 25 us)
//   GlyphCache/cold      100 Chinese glyphs rasterised at 40 px into a fresh atlas    (<= 3 ms)
//
// Run: build/bin/ui_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/SceneManager.h"
#include "core/World.h"
#include "render/Screen.h"
#include "ui/GlyphCache.h"
#include "ui/RichText.h"
#include "ui/TextLayout.h"
#include "ui/UiActions.h"
#include "ui/UiHitTest.h"
#include "ui/UiLayout.h"
#include "ui/UiSystem.h"

namespace shadeon::bench {
namespace {

std::string menuScene() {
    std::string buttons;
    for (int i = 0; i < 22; ++i) {
        const int x = (i % 5) * 200 - 400, y = 300 - (i / 5) * 120;
        buttons += R"(,{"name": "B)" + std::to_string(i) + R"(", "components": [
            {"type": "UiRect", "fields": {"position": [)" + std::to_string(x) + "," + std::to_string(y) +
                   R"(], "size": [190, 84]}}, {"type": "UiImage", "fields": {"picture": "button"}}, {"type": "UiButton"}],
            "children": [{"name": "Label", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
              {"type": "UiText", "fields": {"text": "Chapter )" + std::to_string(i) + R"(", "fontSize": 32}}]}]})";
    }
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
        {"name": "Panel", "components": [{"type": "UiRect", "fields": {"size": [1100, 760]}}, {"type": "UiImage"}]},
        {"name": "Title", "components": [{"type": "UiRect", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "position": [0, -120], "size": [1600, 170]}}, {"type": "UiText", "fields": {"text": "<b>SHADEON</b>", "fontSize": 132}}]})" +
           buttons + "]}]}";
}

struct MenuWorld {
    MenuWorld() {
        registerUiClasses();
        world.provide<Screen>(&screen);
        world.scenes().activateText(menuScene());
    }
    ~MenuWorld() { world.provide<Screen>(nullptr); }
    World world;
    Screen screen{1920, 1080};
};

void layoutMenu(benchmark::State& state) {
    MenuWorld m;
    UiLayout layout;
    for (auto _ : state) {
        layout.update(m.world, {1920, 1080});
        benchmark::DoNotOptimize(layout.boxes().data());
    }
}
BENCHMARK(layoutMenu)->Name("UiLayout/menu")->Unit(benchmark::kMicrosecond);

void paintMenu(benchmark::State& state) {
    MenuWorld m;
    UiSystem ui(m.world);
    ui.paint();  // the glyphs are rasterised once
    for (auto _ : state) benchmark::DoNotOptimize(ui.paint().quads.data());
    state.counters["quads"] = static_cast<double>(ui.paint().quads.size());
}
BENCHMARK(paintMenu)->Name("UiPaint/menu")->Unit(benchmark::kMicrosecond);

void hitMenu(benchmark::State& state) {
    MenuWorld m;
    UiLayout layout;
    layout.update(m.world, {1920, 1080});
    float x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hitTest(layout, {x, y}));
        x = x > 1900 ? 0 : x + 37.7f;
        y = y > 1060 ? 0 : y + 17.3f;
    }
}
BENCHMARK(hitMenu)->Name("UiHitTest/menu")->Unit(benchmark::kNanosecond);

void layoutParagraph(benchmark::State& state) {
    GlyphCache cache;
    cache.openFont(UiSystem::defaultFontPath(), nullptr);
    std::string text;
    while (text.size() < 400) text += "The door will not move; <color=red>something</color> holds it from the other side. ";
    text.resize(400);
    const std::vector<RichChar> chars = parseRichText(text, Color::white());
    layoutText(cache, chars, 36, {0, 0, 1400, 600}, UiTextAlign::Center, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutText(cache, chars, 36, {0, 0, 1400, 600}, UiTextAlign::Center, true).glyphs.data());
}
BENCHMARK(layoutParagraph)->Name("TextLayout/paragraph")->Unit(benchmark::kMicrosecond);

void rasteriseCold(benchmark::State& state) {
    std::unique_ptr<GlyphCache> cache;
    for (auto _ : state) {
        state.PauseTiming();
        cache = std::make_unique<GlyphCache>();  // the last one is torn down off the clock
        cache->openFont(UiSystem::defaultFontPath(), nullptr);
        state.ResumeTiming();
        for (char32_t c = 0x4E00; c < 0x4E00 + 100; ++c) benchmark::DoNotOptimize(cache->glyph(c, 40, false).advance);
    }
}
BENCHMARK(rasteriseCold)->Name("GlyphCache/cold")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shadeon::bench

BENCHMARK_MAIN();
