#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/RayHit.h"
#include "player/FPS_Markers.h"
#include "weapons/O_HandleImpact.h"

namespace shadeon::game {

// A ray cast for effects only: places the impact effects where it hits, sends no damage and
// stays where it is.
class M_TracerBullet : public Behaviour, public I_Shoot {
public:
    struct BulletInfo {
        float distance = 500;  // [Unit: m]
        static void describe(RecordBuilder<BulletInfo>& r) { r.field("distance", &BulletInfo::distance); }
    };

    BulletInfo bulletInfo;
    O_HandleImpact handleImpact;

    void onCreate() override;
    void Shoot() override;

    static void describe(ClassBuilder<M_TracerBullet>& c) {
        c.name("M_TracerBullet").base<Behaviour>();
        c.field("bulletInfo", &M_TracerBullet::bulletInfo).field("handleImpact", &M_TracerBullet::handleImpact);
        c.handler("Shoot", &M_TracerBullet::Shoot);
    }

private:
    RayHit hitInfo;
    Ref<Transform> trans;
};

}  // namespace shadeon::game
