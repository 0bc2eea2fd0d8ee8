
namespace shadeon::game {

#pragma once

// Registers the card table's classes (atlas, stock, deck, cards, table, buttons) with the class
// registry.
void registerCardClasses();

}  // namespace shadeon::game
