/*
 * Reset fills the stack that Shuffle reorders and Pop empties from the back. The stack points into
 * m_itemList, so changing that list calls for another Reset.
 */
#include "cards/CardDeck.h"
#include "core/Random.h"

#include <utility>

namespace shadeon::game {

void CardDeck::Reset() {
    m_cards.clear();
    // A Count of zero or less adds no card.
    for (const DeckItem& item : m_itemList)
        for (int32_t k = 0; k < item.Count; ++k) m_cards.push_back(&item.Card);
}

void CardDeck::Shuffle() {
    const int count = Count();
    shadeon::Random& rng = random();
    for (int i = 0; i < count; ++i) {
        const int j = rng.rangeInt(0, count);
        if (j != i) std::swap(m_cards[i], m_cards[j]);
    }
}

const CardDef* CardDeck::Pop() {
    if (m_cards.empty()) return nullptr;
    const CardDef* top = m_cards.back();
    m_cards.pop_back();
    return top;
}

}  // namespace shadeon::game
