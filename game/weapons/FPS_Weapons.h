#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "player/FPS_Markers.h"

namespace shadeon::game {

// The class-wide weapon list: one weapon shown at a time. Switching is two-phase: the current
// weapon plays its hide step and, when done, calls FinishedHiding(), which shows whatever is
// current by then. The list lives for the whole run; guns add themselves when created and remove
// themselves when destroyed.
class FPS_Weapons : public FPS_Root {
public:
    // One registered weapon, owned by the gun that registers it.
    struct Weapon {
        std::string name;
        int index = 0;  // weapon number used by switching; several may share one
        std::function<void()> Fire;
        std::function<void()> HideWeapon;
        std::function<void()> ShowWeapon;
        std::function<void()> Reload;

        static void describe(RecordBuilder<Weapon>& r) { r.field("name", &Weapon::name).field("index", &Weapon::index); }
    };

    static void AddWeapon(Weapon* weapon);
    static void RemoveWeapon(Weapon* weapon);
    // Every weapon numbered `index`, in list order: hide the current one, then make it current.
    static void SwitchWeapon(int index);
    static void SwitchWeapon(const std::string& name);
    // Hide the current weapon and make the next one current (wrapping).
    static void SwitchWeapon();
    // Every weapon numbered `index`: make it current and show it at once.
    static void ForceSwitchWeapon(int index);
    // Shows the current weapon.
    static void FinishedHiding();
    static const std::vector<Weapon*>& GetWeaponList() { return state().weaponList; }
    static Weapon* GetCurrentWeapon();
    static int currentWeaponIndex() { return state().currentWeaponIndex; }

    static void describe(ClassBuilder<FPS_Weapons>& c) { c.name("FPS_Weapons").base<FPS_Root>(); }

private:
    struct State {
        std::vector<Weapon*> weaponList;
        int currentWeaponIndex = 0;
        int i = 0;
    };
    static State& state();
    static void call(const std::function<void()>& f) {
        if (f) f();
    }
};

}  // namespace shadeon::game
