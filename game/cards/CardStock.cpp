/*
 * Brings a card stock's measurements into a usable range, reports missing shape names and declares
 * the fields for reflection.
 */
#include "cards/CardStock.h"
#include "core/Behaviour.h"
#include "core/Log.h"

#include <algorithm>

namespace shadeon::game {

void CardStock::Validate() {
    if (Smooth < 0) Smooth = 0;
    Size.x = std::max(Size.x, MinSize);
    Size.y = std::max(Size.y, MinSize);
    // Computed after the sizes are raised to MinSize. A 2.5 by 3.5 card allows corners up to
    // 0.625.
    const float quarter = std::min(Size.x, Size.y) * 0.25f;
    if (CornerSize > quarter) CornerSize = quarter;
    // Corners under one percent of the longer side, 0.035 on that card, are drawn square.
    if (CornerSize < std::max(Size.x, Size.y) * 0.01f) Smooth = 0;
    if (Paper.empty()) log().error("Paper must be set to a valid shape from your atlas.");
    if (TwoSided && Back.empty()) log().error("Back must be set to a valid shape from your atlas.");
}

void CardStock::describe(shadeon::ClassBuilder<CardStock>& c) {
    using S = CardStock;
    c.name("CardStock").base<shadeon::Behaviour>();
    c.field("Smooth", &S::Smooth).field("Back", &S::Back).field("Paper", &S::Paper).field("Size", &S::Size);
    c.field("CornerSize", &S::CornerSize).field("Border", &S::Border).field("DefaultMaterial", &S::DefaultMaterial);
    c.field("TwoSided", &S::TwoSided);
}

}  // namespace shadeon::game
