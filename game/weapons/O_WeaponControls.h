#pragma once
#include <vector>

#include "core/Ref.h"
#include "weapons/M_GenericGun.h"

namespace shadeon::game {

class O_GeneralInfo;

// The generic guns of one agent and which of them is current. Switching asks the current gun to
// switch out; when it has, the newly chosen gun is switched in.
class O_WeaponControls {
public:
    std::vector<Ref<M_GenericGun>> guns;
    Ref<M_GenericGun> currentGun;
    int currentGunNum = 0;

    // Collects every generic gun on the agent's object and its descendants, hidden ones too.
    void Init(O_GeneralInfo& info);
    // The next gun (wrapping); returns its number.
    int SwitchWeapon();
    // Gun `weaponNum` when it exists; the current gun switches out either way.
    int SwitchWeapon(int weaponNum);
    void WeaponJustSwitchedOut();

    static void describe(RecordBuilder<O_WeaponControls>& r) {
        r.field("guns", &O_WeaponControls::guns).field("currentGun", &O_WeaponControls::currentGun);
        r.field("currentGunNum", &O_WeaponControls::currentGunNum);
    }

private:
    WeaponSwitchedOut del;
    void switchOutCurrent();
};

}  // namespace shadeon::game
