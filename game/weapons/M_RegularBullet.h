#pragma once
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "physics/RayHit.h"
#include "weapons/M_GenericBullet.h"
#include "weapons/O_DamageObj.h"
#include "weapons/O_HandleImpact.h"

namespace shadeon::game {

// An instant ray-cast bullet: one ray along its forward axis; on a hit it places the impact
// effects, sends "TakeDamage" to what it hit and pushes a rigid body; hit or miss it returns to
// its pool within the same call.
class M_RegularBullet : public M_GenericBullet {
public:
    struct BulletInfo {
        float distance = 500;  // [Unit: m]
        unsigned layerMask = ~(1u << 2);  // every layer but "Ignore Raycast"
        float forceApplied = 3.5f;

        static void describe(RecordBuilder<BulletInfo>& r) {
            r.field("distance", &BulletInfo::distance).field("layerMask", &BulletInfo::layerMask);
            r.field("forceApplied", &BulletInfo::forceApplied);
        }
    };

    BulletInfo bulletInfo;
    O_HandleImpact handleImpact;
    O_DamageObj damageInfo;

    void onCreate() override;
    void onDestroy() override;
    void Shoot() override;
    void ReachTarget() {}

    // The last cast's result (valid until the next shot).
    const RayHit& lastHit() const { return hitInfo; }

    static void describe(ClassBuilder<M_RegularBullet>& c) {
        c.name("M_RegularBullet").base<M_GenericBullet>();
        c.field("bulletInfo", &M_RegularBullet::bulletInfo).field("handleImpact", &M_RegularBullet::handleImpact);
        c.field("damageInfo", &M_RegularBullet::damageInfo);
    }

private:
    RayHit hitInfo;
    Ref<Transform> trans;
    Ref<SceneObject> obj;
};

}  // namespace shadeon::game
