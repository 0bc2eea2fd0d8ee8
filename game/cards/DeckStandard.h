#pragma once
#include "cards/CardDeck.h"
#include "core/ClassBuilder.h"
#include "core/Ref.h"

namespace shadeon::game {

// The 52 cards of a four-suit deck, every one on the same atlas and stock.
class DeckStandard : public CardDeck {
public:
    shadeon::Ref<CardAtlas> Atlas;
    shadeon::Ref<CardStock> Stock;

    // Hearts, spades, diamonds, clubs; each A, 2 to 10, J, Q, K with pictures "H-Jack" and so on.
    void Initialize() override;

    static void describe(shadeon::ClassBuilder<DeckStandard>& c) {
        c.name("DeckStandard").base<CardDeck>().field("Atlas", &DeckStandard::Atlas).field("Stock", &DeckStandard::Stock);
    }
};

}  // namespace shadeon::game
