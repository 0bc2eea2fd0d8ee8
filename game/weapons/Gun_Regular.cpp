/*
 * Runs one gun around the canFire_ flag: showing, hiding and reloading clear it, start an
 * animation and queue a named handler for its end, and the show and reload handlers set it again.
 * The weapon list drives the gun through the callbacks stored in weaponFPSObj. Firing takes rounds
 * from bulletCounter, and a finished reload refills that from bulletsTotal.
 */
#include "weapons/Gun_Regular.h"

#include <algorithm>
#include <exception>
#include <string>

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/Time.h"
#include "player/FPS_Events.h"
#include "render/MeshRenderer.h"
#include "weapons/M_GenericBullet.h"
#include "weapons/S_ObjectSpawner.h"

namespace shadeon::game {

void Gun_Regular::onCreate() {
    // The callbacks capture this gun and the list keeps a pointer to weaponFPSObj, so onDestroy
    // must take the entry out again.
    weaponFPSObj.Fire = [this] { InputFire(); };
    weaponFPSObj.ShowWeapon = [this] { ShowWeapon(); };
    weaponFPSObj.HideWeapon = [this] { HideWeapon(); };
    weaponFPSObj.Reload = [this] { Reload(); };
    weaponAnimObj.Init();
    simpleSpring.Init();
    FPS_Weapons::AddWeapon(&weaponFPSObj);
    object().setActive(false);
}

void Gun_Regular::onEnable() {
    weaponAnimObj.Enable();
    simpleSpring.Enable();
}

void Gun_Regular::onDisable() {
    weaponAnimObj.Disable();
    simpleSpring.Disable();
    // A reload or show cut off here never reaches its handler; canFire_ then stays false until the
    // next show completes.
    cancelCalls();
}

void Gun_Regular::onDestroy() {
    FPS_Weapons::RemoveWeapon(&weaponFPSObj);
    // The registries are class-wide, so this empties them for other guns too.
    S_ObjectSpawner<Transform, M_GenericBullet>::ClearOutDictionary();
    S_ObjectSpawner<Transform>::ClearOutDictionary();
}

void Gun_Regular::onFrame() { simpleSpring.FixPosition(); }

void Gun_Regular::InputFire() {
    WeaponInfo& w = weaponInfo;
    const double now = time().gameTime();
    // With a fireRate of 0.2 and a last shot at 10.0, a call at 10.1 is refused and one at 10.25
    // fires.
    if (now - w.fireCounter > w.fireRate && canFire_ && w.bulletCounter >= 1) {
        // Time and round are spent before anything is spawned, so a failed spawn still costs the
        // shot.
        w.fireCounter = static_cast<float>(now);
        weaponAnimObj.InputName("Fire");
        FPS_Events::WeaponFire();
        w.bulletCounter -= 1;
        // An exception in here is logged and skips the rest of the block.
        try {
            if (w.bullet) {
                Transform& from = *w.camObj;
                tBullTrans = S_ObjectSpawner<Transform, M_GenericBullet>::SpawnObject(*w.bullet, from.position(),
                                                                                       from.rotation());
                M_GenericBullet* shot = S_ObjectSpawner<Transform, M_GenericBullet>::GetSavedComp(*tBullTrans);
                if (!shot) throw MissingReferenceError("the bullet copy has no M_GenericBullet");
                shot->Shoot();
            }
            if (w.muzzleFlash) {
                Transform& muzzle = *w.muzzleObj;
                tBullTrans = S_ObjectSpawner<Transform>::SpawnObject(*w.muzzleFlash, muzzle.position(), muzzle.rotation());
                // Parented so that the flash follows the moving gun.
                tBullTrans->setParent(&muzzle);
            }
            showAmmo();
        } catch (const std::exception& e) {
            log().error(e.what());
        }
    } else if (w.bulletCounter == 0 && w.bulletsTotal != 0 && canFire_) {
        Reload();
    }
}

void Gun_Regular::Reload() {
    cancelCalls();
    if (!canFire_) return;
    // Cleared before after(), which may run DoneReloading at once; the other order would leave the
    // gun locked.
    canFire_ = false;
    after("DoneReloading", weaponAnimObj.InputName("Reload"));
    if (AudioSource* source = object().getComponent<AudioSource>()) {
        source->setClip(weaponInfo.reloadSFX);
        source->playAfterSamples(22050);
    }
}

void Gun_Regular::DoneReloading() {
    canFire_ = true;
    // An empty magazine of 65 with 350 in reserve becomes 65/285; with only 20 in reserve it
    // becomes 20/0.
    const int n = std::min(weaponInfo.bulletsPerMag, weaponInfo.bulletsTotal);
    weaponInfo.bulletCounter += n;
    weaponInfo.bulletsTotal -= n;
    showAmmo();
}

void Gun_Regular::ShowWeapon() {
    cancelCalls();
    // Activated first, because after() skips the delay on an inactive object.
    object().setActive(true);
    canFire_ = false;
    after("DoneShowingWeapon", weaponAnimObj.InputName("MoveIn"));
    showAmmo();
    if (SceneObject* cross = weaponInfo.crosshairObj)
        if (MeshRenderer* r = cross->getComponent<MeshRenderer>()) r->setSharedMaterial(weaponInfo.crosshair);
}

void Gun_Regular::DoneShowingWeapon() { canFire_ = true; }

void Gun_Regular::HideWeapon() {
    // Drops a pending DoneReloading, so hiding in mid-reload moves no rounds.
    cancelCalls();
    canFire_ = false;
    after("FinishedHiding", weaponAnimObj.InputName("MoveOut"));
}

// Hidden first, then the list shows what is current: with a single weapon that is this gun
// again, which must end up shown rather than switched off behind its own show.
void Gun_Regular::FinishedHiding() {
    object().setActive(false);
    FPS_Weapons::FinishedHiding();
}

void Gun_Regular::showAmmo() {
    if (UiText* text = weaponInfo.ammoCountTxt)
        text->setText(std::to_string(weaponInfo.bulletCounter) + "/" + std::to_string(weaponInfo.bulletsTotal));
}

// The name must match a handler registered in describe; on an inactive object an unknown name is
// silently ignored.
void Gun_Regular::after(const char* handler, float delay) {
    if (object().activeInHierarchy()) callLater(handler, delay);
    else if (const HandlerInfo* h = classInfo().findHandler(handler)) h->invoke(*this, {});
}

}  // namespace shadeon::game
