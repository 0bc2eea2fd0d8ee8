#pragma once
// Small worlds for the card tests: an atlas whose paper and back, suit symbols, index characters
// and court pictures lie on four textures (so sub-meshes can be told apart), a stock, single
// cards, and a table with its messages, buttons, deck and camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandardWorld.h"
#include "cards/Card.h"
#include "cards/CardAtlas.h"
#include "cards/CardDeck.h"
#include "cards/CardGame.h"
#include "cards/CardStock.h"
#include "cards/DeckStandard.h"
#include "cards/DepthSort.h"
#include "cards/GameButton.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "input/InputSystem.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "TestDevice.h"
#include "WorldContext.h"

using namespace shadeon::game;

namespace cardtest {

using shadeon::Vec2;
using shadeon::Vec3;

constexpr double kFrame = 1.0 / 60.0;

class CardWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadeon::resetStaticState();
        pointer.width = 1280, pointer.height = 720;
        standard.inputSystem().setBackend(&pointer);
        shadeon::SceneObject& a = world.createObject("TestAtlas");
        atlas = &a.addComponent<CardAtlas>();
        auto add = [&](const std::string& id, const std::string& texture, Vec2 min, Vec2 max) {
            atlas->ShapeList.push_back(CardShape{id, texture, min, max});
        };
        add("Paper", "paper", {0, 0}, {0.5f, 1});
        add("Back", "paper", {0.5f, 0}, {1, 1});
        const char* suits[] = {"Heart", "Spade", "Diamond", "Club"};
        for (int i = 0; i < 4; ++i) add(suits[i], "suits", {0.25f * i, 0}, {0.25f * (i + 1), 1});
        const char* texts[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
        for (int i = 0; i < 13; ++i) add(texts[i], "indices", {i / 13.0f, 0}, {(i + 1) / 13.0f, 1});
        const char* prefixes[] = {"H-", "S-", "D-", "C-"};
        const char* courts[] = {"Jack", "Queen", "King"};
        for (int s = 0; s < 4; ++s)
            for (int c = 0; c < 3; ++c) add(std::string(prefixes[s]) + courts[c], "court", {c / 3.0f, s / 4.0f}, {(c + 1) / 3.0f, (s + 1) / 4.0f});
        shadeon::SceneObject& s = world.createObject("TestStock");
        stock = &s.addComponent<CardStock>();
        stock->Paper = "Paper";
        stock->Back = "Back";
        stock->DefaultMaterial = shadeon::makeMaterial({shadeon::Color::white(), "", "Unlit"});
    }
    void TearDown() override { shadeon::resetStaticState(); }

    CardDef def(const std::string& text, const std::string& symbol, int pattern, const std::string& image = "") {
        CardDef d(atlas, stock, text, symbol, pattern);
        d.Image = image;
        return d;
    }
    // A card object with its definition, built at once.
    Card& card(const CardDef& d) {
        Card& c = world.createObject("Card").addComponent<Card>();
        c.Definition = d;
        c.TryBuild();
        return c;
    }
    static const shadeon::Mesh& meshOf(const Card& c) { return c.object().getComponent<shadeon::MeshFilter>()->mesh(); }

    void frames(int n) {
        context.frames(n, kFrame);
    }
    bool logged(const std::string& text) { return world.log().contains(text); }

    shadeon::app::StandardWorld standard;
    shadeon::World& world = standard.world();
    shadeon::test::WorldContext context{world, kFrame};
    shadeon::test::TestDevice pointer;  // the keys, the mouse and the fingers of the next frame
    CardAtlas* atlas = nullptr;
    CardStock* stock = nullptr;
};

// A table as the scene has it: the game object with its three messages and three buttons, a
// standard deck and a camera with DepthSort looking along +z at the table.
class TableTest : public CardWorldTest {
protected:
    void SetUp() override {
        CardWorldTest::SetUp();
        shadeon::SceneObject& camObject = world.createObject("TableCamera");
        camObject.transform().setPosition({0, 0, -10});
        cam = &camObject.addComponent<shadeon::Camera>();
        camObject.addComponent<DepthSort>();

        shadeon::SceneObject& g = world.createObject("CardGame");
        g.setActive(false);
        shadeon::SceneObject& d = world.createObject("Deck");
        deck = &d.addComponent<DeckStandard>();
        deck->Atlas = atlas;
        deck->Stock = stock;
        for (const char* name : {"MessagePlayerWins", "MessageDealerWins", "MessageTie"}) world.createObject(name, &g.transform());
        const char* messages[] = {"Reset", "Hit", "Stop"};
        for (int i = 0; i < 3; ++i) {
            shadeon::SceneObject& b = world.createObject("Button" + std::to_string(i + 1), &g.transform());
            b.transform().setPosition({-2.0f + 2.0f * i, -5, 0});
            b.addComponent<shadeon::BoxCollider>().setSize({1, 1, 0.1f});
            b.addComponent<shadeon::MeshRenderer>();
            b.addComponent<GameButton>().Message = messages[i];
        }
        game = &g.addComponent<CardGame>();
        game->Deck = deck;
        g.setActive(true);
        world.step(kFrame);
    }
    shadeon::SceneObject& child(const std::string& name) const { return game->transform().find(name)->object(); }
    shadeon::Color buttonColor(int i) const {
        return child("Button" + std::to_string(i)).getComponent<shadeon::MeshRenderer>()->sharedMaterial(0)->color;
    }
    // Presses a key for one frame; the key is up again in the next frame's snapshot.
    void press(shadeon::Key k) {
        pointer.held = {k};
        world.step(kFrame);
        pointer.held.clear();
        world.step(kFrame);
    }
    // A click at a screen point, one frame down.
    void click(Vec2 at) {
        pointer.mousePosition = at;
        pointer.mouseButtons[0] = true;
        world.step(kFrame);
        pointer.mouseButtons[0] = false;
        world.step(kFrame);
    }
    // A finger that lands at a screen point and lifts in the next frame.
    void tap(Vec2 at) {
        pointer.touch(1, shadeon::TouchPhase::Began, at);
        world.step(kFrame);
        pointer.touch(1, shadeon::TouchPhase::Ended, at);
        world.step(kFrame);
        pointer.touches.clear();
    }
    // A hand dealt by hand: cards with these patterns (0 court, 1 ace, else the number).
    std::vector<shadeon::Ref<Card>> hand(std::initializer_list<int> patterns) {
        std::vector<shadeon::Ref<Card>> out;
        for (int p : patterns) out.push_back(&card(def(p == 0 ? "K" : p == 1 ? "A" : std::to_string(p), "Spade", p, p == 0 ? "S-King" : "")));
        return out;
    }
    // The deck's stack with these cards to be drawn first (first in the list is drawn first).
    void stack(std::initializer_list<int> patterns) {
        deck->m_itemList.clear();
        for (int p : patterns) deck->m_itemList.push_back(DeckItem{1, def(std::to_string(p), "Club", p)});
        deck->m_cards.clear();
        for (auto it = deck->m_itemList.rbegin(); it != deck->m_itemList.rend(); ++it) deck->m_cards.push_back(&it->Card);
    }

    shadeon::Camera* cam = nullptr;
    DeckStandard* deck = nullptr;
    CardGame* game = nullptr;
};

}  // namespace cardtest
