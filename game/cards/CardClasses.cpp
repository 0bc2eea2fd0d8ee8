/*
 * Hands the card table's behaviour classes to the class registry. Records such as CardDef and
 * DeckItem are absent because the classes that hold them describe them as fields. A new card
 * behaviour needs its own line here.
 */
#include "cards/CardClasses.h"

#include "cards/AtlasDesc.h"
#include "cards/Card.h"
#include "cards/CardAtlas.h"
#include "cards/CardDeck.h"
#include "cards/CardDef.h"
#include "cards/CardGame.h"
#include "cards/CardStock.h"
#include "cards/DeckStandard.h"
#include "cards/DepthSort.h"
#include "cards/GameButton.h"
#include "core/ClassRegistry.h"

namespace shadeon::game {

void registerCardClasses() {
    using shadeon::registerClass;
    registerClass<CardAtlas>();
    registerClass<CardStock>();
    registerClass<AtlasDesc>();
    registerClass<CardDefinition>();
    registerClass<CardDeck>();
    registerClass<DeckStandard>();
    registerClass<Card>();
    registerClass<CardGame>();
    registerClass<GameButton>();
    registerClass<DepthSort>();
}

}  // namespace shadeon::game
