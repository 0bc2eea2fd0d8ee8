#pragma once
#include "core/FieldCodec.h"

namespace shadeon::game {

// How the velocity of moving ground carries over when the character leaves it.
enum class MovementTransferOnJump {
    None = 0,          // dropped on leaving
    InitTransfer = 1,  // added once when leaving
    PermaTransfer = 2, // added once when leaving, and to the desired velocity on every airborne step
    PermaLocked = 3,   // the character keeps moving with the ground it left, as if still standing on it
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, MovementTransferOnJump, "None", "InitTransfer", "PermaTransfer", "PermaLocked");
