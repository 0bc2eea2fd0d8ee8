#pragma once
#include "core/FieldCodec.h"

namespace shadeon::game {

// What an object is made of, for the effects of a hit.
enum class Surface { Water = 0, Wood = 1, Metal = 2, Rock = 3, Electrical = 4, Blood = 5, Zombie = 6 };

}  // namespace shadeon::game

SHADEON_ENUM(shadeon::game::Surface, "Water", "Wood", "Metal", "Rock", "Electrical", "Blood", "Zombie");
