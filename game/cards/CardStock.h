#pragma once
#include <string>

#include "core/Behaviour.h"
#include "math/Vec2.h"
#include "render/Material.h"

namespace shadeon::game {

// The physical card: size, margin, corner rounding, the paper and back shapes and the material
// template every card texture is drawn with.
class CardStock : public shadeon::Behaviour {
public:
    static constexpr float MinSize = 0.01f;  // smallest width and height

    // Extra vertices per rounded corner; 0 gives square corners.
    int32_t Smooth = 2;
    std::string Back;   // shape id of the card back
    std::string Paper;  // shape id of the front's paper
    shadeon::Vec2 Size{2.5f, 3.5f};  // [Unit: world units]
    // Decides only whether the corners are rounded.
    float CornerSize = 0.25f;
    // Margin from each edge to the inner area; also the radii of the rounded corners.
    shadeon::Vec2 Border{0.25f, 0.25f};
    shadeon::MaterialPtr DefaultMaterial;
    bool TwoSided = true;

    // Corrects the stock in place and logs what is missing; see the steps in the .cpp.
    void Validate();

    static void describe(shadeon::ClassBuilder<CardStock>& c);
};

}  // namespace shadeon::game
