#pragma once
#include <string>

#include "cards/CardAtlas.h"
#include "cards/CardStock.h"
#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/Ref.h"

namespace shadeon::game {

// What one card shows, by shape id: its corner index, suit symbol, pip pattern and, for court
// cards, a picture.
struct CardDef {
    shadeon::Ref<CardAtlas> Atlas;
    shadeon::Ref<CardStock> Stock;
    std::string Text;    // corner index shape: "A", "2" ... "10", "J", "Q", "K"
    std::string Symbol;  // suit shape: "Heart", "Spade", "Diamond", "Club"; also the index colour
    // Pip pattern 1 to 10 (1 is the ace), 0 for cards without pips; also the card's value.
    int32_t Pattern = 0;
    std::string Image;  // picture shape (court cards)
    // The picture fills the inner area instead of being drawn twice, the lower copy turned.
    bool FullImage = false;

    CardDef() = default;
    CardDef(CardAtlas* atlas, CardStock* stock, std::string text, std::string symbol, int32_t pattern)
        : Atlas(atlas), Stock(stock), Text(std::move(text)), Symbol(std::move(symbol)), Pattern(pattern) {}

    static void describe(shadeon::RecordBuilder<CardDef>& r) {
        r.field("Atlas", &CardDef::Atlas).field("Stock", &CardDef::Stock).field("Text", &CardDef::Text);
        r.field("Symbol", &CardDef::Symbol).field("Pattern", &CardDef::Pattern).field("Image", &CardDef::Image);
        r.field("FullImage", &CardDef::FullImage);
    }
};

// One card configured on its own in a scene; nothing in the game reads it.
class CardDefinition : public shadeon::Behaviour {
public:
    CardDef Data;
    static void describe(shadeon::ClassBuilder<CardDefinition>& c) {
        c.name("CardDefinition").base<shadeon::Behaviour>().field("Data", &CardDefinition::Data);
    }
};

}  // namespace shadeon::game
