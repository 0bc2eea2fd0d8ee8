#pragma once
#include "player/O_CharacterMotor.h"

namespace shadeon::game {

// A pointer to a character motor that reads as null once the motor is gone. Motors are records
// inside components (the player agent's own motor, the crouch button's motor), announced on the
// kit event hub as plain pointers; listeners keep them in one of these so that a torn-down owner
// cannot leave them writing through a dangling pointer.
class MotorRef {
public:
    MotorRef() = default;
    MotorRef(O_CharacterMotor* motor) { *this = motor; }  // NOLINT: converts like the pointer it holds
    MotorRef& operator=(O_CharacterMotor* motor) {
        motor_ = motor;
        life_ = motor ? motor->life.watch() : shadeon::LifeToken::Watch{};
        return *this;
    }
    O_CharacterMotor* get() const { return motor_ && !life_.expired() ? motor_ : nullptr; }
    operator O_CharacterMotor*() const { return get(); }  // NOLINT
    O_CharacterMotor* operator->() const { return get(); }

private:
    O_CharacterMotor* motor_ = nullptr;
    shadeon::LifeToken::Watch life_;
};

}  // namespace shadeon::game
