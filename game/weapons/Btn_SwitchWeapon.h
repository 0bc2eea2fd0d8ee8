#pragma once
#include "core/Ref.h"
#include "input/HubButton.h"
#include "render/Material.h"

namespace shadeon::game {

// The weapon-switch button: shows weapon number 0 when it starts, and switches to the next
// weapon on a touch or, on a computer, when "Switch Weapon" is pressed; at most once per
// timeBeforeTouchAgain seconds.
class Btn_SwitchWeapon : public HubButton {
public:
    struct SwitchWeaponBtn {
        MaterialPtr standingMat, crouchMat;  // not read
        float timeBeforeTouchAgain = 1;      // [Unit: s]

        // The next weapon, rate-limited by the game time `now`.
        void SwitchWeapon(double now);
        void SwitchWeapon(double now, int index);
        int WeaponIndex() const { return weaponIndex; }

        static void describe(RecordBuilder<SwitchWeaponBtn>& r) {
            r.field("standingMat", &SwitchWeaponBtn::standingMat).field("crouchMat", &SwitchWeaponBtn::crouchMat);
            r.field("timeBeforeTouchAgain", &SwitchWeaponBtn::timeBeforeTouchAgain);
        }

    private:
        bool ready(double now);
        int weaponIndex = 0;
        double timeBeforeTouchCounter = -1e9;  // game time of the last switch: none yet
    };

    SwitchWeaponBtn switchBtn;

    void onStart() override;

    static void describe(ClassBuilder<Btn_SwitchWeapon>& c) {
        c.name("Btn_SwitchWeapon").base<HubButton>().field("switchBtn", &Btn_SwitchWeapon::switchBtn);
    }

protected:
    void onTouchDown(const Touch& touch) override;
    void computerFrame() override;
};

}  // namespace shadeon::game
