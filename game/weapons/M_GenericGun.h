#pragma once
#include <functional>
#include <string>

#include "core/Behaviour.h"
#include "math/Vec3.h"
#include "player/KitEvent.h"

namespace shadeon::game {

// Called by a gun when it has finished switching out.
using WeaponSwitchedOut = std::function<void()>;

// The generic-gun interface a controlling agent drives: fire, input vectors, named events and
// switching in and out. The base raises its events from EventFireWeapon and the two input
// operations; every other operation does nothing until a gun overrides it.
class M_GenericGun : public Behaviour {
public:
    // Subscribe with add(target, handler), unsubscribe with remove(target, handler).
    KitEvent<> OnFireWeapon;
    KitEvent<Vec3> OnInputVectorMove;
    KitEvent<Vec3> OnInputVectorRot;

    virtual void FireWeapon() {}
    virtual void EventFireWeapon() { OnFireWeapon.raise(); }
    virtual void InputVectorMove(Vec3 inputVector) { OnInputVectorMove.raise(inputVector); }
    virtual void InputVectorRot(Vec3 inputVector) { OnInputVectorRot.raise(inputVector); }
    virtual void MovementVector(Vec3) {}
    virtual void MovementSpeed(float) {}
    virtual void Impact(Vec3) {}
    virtual void StringEvent(std::string) {}
    virtual void DisableWeapon() {}
    virtual void EnableWeapon() {}
    virtual void SwitchOutWeapon(WeaponSwitchedOut) {}
    virtual void SwitchInWeapon() {}

    static void describe(ClassBuilder<M_GenericGun>& c) { c.name("M_GenericGun").base<Behaviour>(); }
};

}  // namespace shadeon::game
