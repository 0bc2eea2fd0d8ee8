#pragma once
#include "audio/AudioClip.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "player/O_AnimationObj.h"
#include "player/O_Spring.h"
#include "render/Material.h"
#include "ui/UiText.h"
#include "weapons/FPS_Weapons.h"

namespace shadeon::game {

// The working gun of the weapon list: rate-limited fire from a magazine, reload from the reserve,
// bullets and muzzle flashes from the pools, an ammunition counter ("64/350") and a view spring.
// Hidden (its object inactive) until the weapon list shows it; it fires only between the end of
// its show animation and the start of a hide or a reload.
class Gun_Regular : public Behaviour {
public:
    struct WeaponInfo {
        float fireRate = 0.2f;         // least time between shots [Unit: s]
        float fireCounter = 0;         // game time of the last shot [Unit: s]
        Ref<Transform> bullet;         // bullet template (with an M_GenericBullet)
        Ref<SceneObject> gunGraphic;   // not read
        Ref<Transform> muzzleFlash;    // muzzle-flash template
        Ref<Transform> muzzleObj;      // where flashes are placed and parented
        int bulletsPerMag = 65;
        int bulletsTotal = 350;        // reserve outside the magazine
        Ref<Transform> camObj;         // the view point bullets leave from
        Ref<UiText> ammoCountTxt;
        int bulletCounter = 0;         // rounds in the magazine
        AudioClipPtr reloadSFX;
        MaterialPtr crosshair;
        Ref<SceneObject> crosshairObj;

        static void describe(RecordBuilder<WeaponInfo>& r) {
            r.field("fireRate", &WeaponInfo::fireRate).field("fireCounter", &WeaponInfo::fireCounter);
            r.field("bullet", &WeaponInfo::bullet).field("gunGraphic", &WeaponInfo::gunGraphic);
            r.field("muzzleFlash", &WeaponInfo::muzzleFlash).field("muzzleObj", &WeaponInfo::muzzleObj);
            r.field("bulletsPerMag", &WeaponInfo::bulletsPerMag).field("bulletsTotal", &WeaponInfo::bulletsTotal);
            r.field("camObj", &WeaponInfo::camObj).field("ammoCountTxt", &WeaponInfo::ammoCountTxt);
            r.field("bulletCounter", &WeaponInfo::bulletCounter).field("reloadSFX", &WeaponInfo::reloadSFX);
            r.field("crosshair", &WeaponInfo::crosshair).field("crosshairObj", &WeaponInfo::crosshairObj);
        }
    };

    WeaponInfo weaponInfo;
    FPS_Weapons::Weapon weaponFPSObj;
    O_AnimationObj weaponAnimObj;
    O_Spring::SimpleSpring simpleSpring;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFrame() override;

    // One shot when the rate, the show state and the magazine allow; an empty magazine with a
    // reserve starts a reload instead.
    void InputFire();
    void Reload();
    void DoneReloading();
    void ShowWeapon();
    void DoneShowingWeapon();
    void HideWeapon();
    void FinishedHiding();

    bool canFire() const { return canFire_; }

    static void describe(ClassBuilder<Gun_Regular>& c) {
        c.name("Gun_Regular").base<Behaviour>();
        c.field("weaponInfo", &Gun_Regular::weaponInfo).field("weaponFPSObj", &Gun_Regular::weaponFPSObj);
        c.field("weaponAnimObj", &Gun_Regular::weaponAnimObj).field("simpleSpring", &Gun_Regular::simpleSpring);
        c.reading("canFire", &Gun_Regular::canFire);
        c.handler("InputFire", &Gun_Regular::InputFire).handler("Reload", &Gun_Regular::Reload);
        c.handler("DoneReloading", &Gun_Regular::DoneReloading).handler("ShowWeapon", &Gun_Regular::ShowWeapon);
        c.handler("DoneShowingWeapon", &Gun_Regular::DoneShowingWeapon);
        c.handler("HideWeapon", &Gun_Regular::HideWeapon).handler("FinishedHiding", &Gun_Regular::FinishedHiding);
    }

private:
    void showAmmo();
    // Runs `handler` after `delay`, or at once when this object is inactive (no delayed call can
    // wait on it).
    void after(const char* handler, float delay);

    Ref<Transform> tBullTrans;
    bool canFire_ = false;
};

}  // namespace shadeon::game
