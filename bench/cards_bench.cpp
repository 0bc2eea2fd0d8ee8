// Benchmarks of the card table against its budgets:
//   Cards/BuildMesh/KIND   building one card's mesh from its definition (paper with rounded
//                          corners, pips or pictures, indices, the back) into the card's
//                          mesh filter, for an ace, a ten and a king            (<= 20 us per card)
//   Cards/DealRound        a whole round at the table: reset, shuffle, the four cards dealt,
//                          built and flown to their places, then a stand with the dealer's
//                          draws until the result, frame by frame at 60 fps    (reported)
//
// Run: build/bin/cards_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include "StandardWorld.h"
#include "cards/Card.h"
#include "cards/CardAtlas.h"
#include "cards/CardGame.h"
#include "cards/CardStock.h"
#include "cards/DeckStandard.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

using namespace shadeon::game;

namespace {

using shadeon::Vec2;

// The table's atlas (every shape on one texture, as the shipped atlas) and stock.
struct Table {
    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    CardAtlas* atlas = nullptr;
    CardStock* stock = nullptr;

    Table() {
        atlas = &world.createObject("Atlas").addComponent<CardAtlas>();
        const char* ids[] = {"Paper", "Back", "Heart", "Spade", "Diamond", "Club", "A", "2", "3", "4", "5", "6", "7", "8", "9",
                             "10", "J", "Q", "K", "H-Jack", "H-Queen", "H-King", "S-Jack", "S-Queen", "S-King", "D-Jack",
                             "D-Queen", "D-King", "C-Jack", "C-Queen", "C-King"};
        float u = 0;
        for (const char* id : ids) {
            atlas->ShapeList.push_back({id, "card_atlas", {u, 0}, {u + 0.03f, 0.1f}});
            u += 0.03f;
        }
        stock = &world.createObject("Stock").addComponent<CardStock>();
        stock->Paper = "Paper";
        stock->Back = "Back";
        stock->Smooth = 3;
        stock->DefaultMaterial = shadeon::makeMaterial({shadeon::Color::white(), "card_atlas", "Transparent"});
    }
};

void buildMesh(benchmark::State& state, const char* text, int pattern, const char* image) {
    Table t;
    Card& card = t.world.createObject("Card").addComponent<Card>();
    card.Definition = CardDef(t.atlas, t.stock, text, "Spade", pattern);
    card.Definition.Image = image;
    for (auto _ : state) {
        card.Rebuild();
        benchmark::DoNotOptimize(card.object().getComponent<shadeon::MeshFilter>()->mesh().vertices.data());
    }
    const shadeon::Mesh& m = card.object().getComponent<shadeon::MeshFilter>()->mesh();
    state.counters["vertices"] = static_cast<double>(m.vertices.size());
    state.counters["triangles"] = static_cast<double>(m.triangles.size() / 3);
}
BENCHMARK_CAPTURE(buildMesh, Ace, "A", 1, "")->Name("Cards/BuildMesh/Ace")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(buildMesh, Ten, "10", 10, "")->Name("Cards/BuildMesh/Ten")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(buildMesh, King, "K", 0, "S-King")->Name("Cards/BuildMesh/King")->Unit(benchmark::kMicrosecond);

void dealRound(benchmark::State& state) {
    Table t;
    shadeon::SceneObject& g = t.world.createObject("CardGame");
    g.setActive(false);
    DeckStandard& deck = t.world.createObject("Deck").addComponent<DeckStandard>();
    deck.Atlas = t.atlas;
    deck.Stock = t.stock;
    for (const char* name : {"MessagePlayerWins", "MessageDealerWins", "MessageTie"}) t.world.createObject(name, &g.transform());
    CardGame& game = g.addComponent<CardGame>();
    game.Deck = &deck;
    g.setActive(true);
    t.world.step(1.0 / 60);
    int frames = 0, rounds = 0;
    for (auto _ : state) {
        game.StartReset();
        while (game.m_state == CardGame::GameState::Resolving) {
            t.world.step(1.0 / 60);
            ++frames;
        }
        game.StartStop();
        while (game.m_state == CardGame::GameState::Resolving) {
            t.world.step(1.0 / 60);
            ++frames;
        }
        ++rounds;
    }
    state.counters["frames_per_round"] = rounds ? static_cast<double>(frames) / rounds : 0;
}
BENCHMARK(dealRound)->Name("Cards/DealRound")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
