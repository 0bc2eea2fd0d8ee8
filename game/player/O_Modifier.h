#pragma once
#include "player/O_CharacterMotorVariables.h"
#include "player/O_CrouchControl.h"

namespace shadeon::game {

// A modifier that the generic agent's modify event carries: which component made it and what
// kind of thing it changes.
class O_Modifier {
public:
    enum class ModifierType { CameraMod = 0, ContrMod = 1, GunMod = 2 };

    int instanceId = 0;  // engine instance id of the component that made it
    bool dominantModifier = false;
    ModifierType modType = ModifierType::CameraMod;

    virtual ~O_Modifier() = default;
    virtual void Update() {}
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, O_Modifier::ModifierType, "CameraMod", "ContrMod", "GunMod");

namespace shadeon::game {

// A character-controller modifier: a full set of motor settings and crouch settings.
class O_CharContModifier : public O_Modifier {
public:
    O_CharacterMotorVariables motorVariables;
    O_CrouchControl crouchControl;

    void Update() override {}
    // instanceId := the engine instance id of comp.
    void Init(const shadeon::Component& comp);
};

// The engine instance id of a component or object: stable for its life, unique among the live ones.
int engineInstanceId(const shadeon::Tracked& t);

}  // namespace shadeon::game
