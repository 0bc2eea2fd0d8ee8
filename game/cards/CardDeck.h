#pragma once
#include <vector>

#include "cards/CardDef.h"
#include "core/Behaviour.h"

namespace shadeon::game {

// Count copies of one definition in a deck's composition.
struct DeckItem {
    int32_t Count = 1;
    CardDef Card;

    static void describe(shadeon::RecordBuilder<DeckItem>& r) { r.field("Count", &DeckItem::Count).field("Card", &DeckItem::Card); }
};

// A deck: its composition and the current stack, whose top is the last element. The stack
// holds references into the composition, so a definition with Count 3 is on it three times.
class CardDeck : public shadeon::Behaviour {
public:
    std::vector<DeckItem> m_itemList;
    std::vector<const CardDef*> m_cards;

    // Builds the composition; the plain deck keeps the one it was given. The stack is emptied,
    // as its references would point into the old composition.
    virtual void Initialize() { m_cards.clear(); }
    // The stack refilled from the composition in order.
    void Reset();
    // Each position in turn swaps with a position drawn from the whole stack (the world's
    // seeded generator), so the same seed gives the same order.
    void Shuffle();
    // Takes the top card; null on an empty stack.
    const CardDef* Pop();
    int Count() const { return static_cast<int>(m_cards.size()); }

    static void describe(shadeon::ClassBuilder<CardDeck>& c) {
        c.name("CardDeck").base<shadeon::Behaviour>().field("m_itemList", &CardDeck::m_itemList);
    }
};

}  // namespace shadeon::game
