#pragma once
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

// Where each picture of the card atlas lies, in pixels of the 1024 x 1024 atlas (row 0 at the
// top). The card table's scene lists the same rectangles as texture coordinates.
struct CardCell {
    std::string id;  // the shape id the cards look up
    int x, y, width, height;
};

constexpr int kCardAtlasSize = 1024;

// Paper, the back's upper half, the four suit symbols, the 13 index characters and the twelve
// court pictures' upper halves.
const std::vector<CardCell>& cardCells();

// The atlas: the paper and back opaque, the symbols in their suit colours and the index
// characters in white (the cards tint them by suit) on a clear ground, the court pictures
// opaque.
Image cardAtlas();

// The table's three result banners, 512 x 128: "YOU WIN", "DEALER WINS" and "PUSH" in our stroke
// letters on a dark rounded plate with a coloured rim.
Image cardPlayerWins();
Image cardDealerWins();
Image cardTie();

}  // namespace assetgen
