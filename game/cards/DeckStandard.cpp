/*
 * Fills the item list with 4 * (1 + 9 + 3) = 52 card definitions, which differ in text, suit,
 * pattern and, for the court cards, picture.
 */
#include "cards/DeckStandard.h"
#include "core/Log.h"
#include "core/SceneObject.h"

#include <string>

namespace shadeon::game {

void DeckStandard::Initialize() {
    CardDeck::Initialize();
    log().info("Atlas = " + (Atlas ? Atlas->object().name() : std::string()));
    // The loop indexes suits and prefixes with the same s, so both must keep the same order.
    static const char* const suits[] = {"Heart", "Spade", "Diamond", "Club"};
    static const char* const prefixes[] = {"H-", "S-", "D-", "C-"};
    static const char* const courts[] = {"Jack", "Queen", "King"};
    static const char* const courtTexts[] = {"J", "Q", "K"};
    // Emptied first so that a repeated call doesn't double the deck.
    m_itemList.clear();
    m_itemList.reserve(52);
    for (int s = 0; s < 4; ++s) {
        auto add = [&](CardDef def) { m_itemList.push_back(DeckItem{1, std::move(def)}); };
        add(CardDef(Atlas.get(), Stock.get(), "A", suits[s], 1));
        for (int v = 2; v <= 10; ++v) add(CardDef(Atlas.get(), Stock.get(), std::to_string(v), suits[s], v));
        for (int c = 0; c < 3; ++c) {
            // Pattern 0 makes CardGame::Value count a court card as 10, as pattern 1 makes the ace
            // 11.
            CardDef def(Atlas.get(), Stock.get(), courtTexts[c], suits[s], 0);
            def.Image = std::string(prefixes[s]) + courts[c];
            add(std::move(def));
        }
    }
}

}  // namespace shadeon::game
