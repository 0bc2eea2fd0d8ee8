/*
 * Picks impact effects by the surface of the hit object and places them from the pools. Impact
 * looks for an M_Surface, calls place for each entry of that type, and falls back to defaultImpact
 * without a surface or a match.
 */
#include "weapons/O_HandleImpact.h"

#include <exception>

#include "core/SceneObject.h"
#include "math/Quat.h"
#include "physics/Collider.h"
#include "weapons/M_Surface.h"
#include "weapons/S_ObjectSpawner.h"

namespace shadeon::game {

void O_HandleImpact::place(Transform* explosionObj, Transform* markObj, const RayHit& hitInfo, Quat rotation) {
    // A missing template or component drops that effect only; the hit still counts.
    try {
        if (explosionObj) S_ObjectSpawner<Transform>::SpawnObject(*explosionObj, hitInfo.point, rotation);
    } catch (const std::exception&) {
    }
    // A separate try block, so a failed explosion does not stop the mark.
    try {
        if (markObj) {
            tTrans = S_ObjectSpawner<Transform>::SpawnObject(*markObj, hitInfo.point, rotation);
            // Parented so that the mark moves with what was hit.
            if (hitInfo.transform) tTrans->setParent(hitInfo.transform);
        }
    } catch (const std::exception&) {
    }
}

void O_HandleImpact::Impact(const RayHit& hitInfo) {
    const Quat rotation = Quat::lookRotation(hitInfo.normal);
    const M_Surface* surface = hitInfo.transform ? hitInfo.transform->object().getComponent<M_Surface>() : nullptr;
    if (surface) {
        bool matched = false;
        for (i = 0; i < static_cast<int>(impactObjs.size()); ++i) {
            const ImpactObject& entry = impactObjs[static_cast<std::size_t>(i)];
            // The loop does not stop at a match: two entries for Rock are both placed.
            if (entry.surfaceType != surface->surfaceProp) continue;
            matched = true;
            place(entry.explosionObj, entry.markObj, hitInfo, rotation);
        }
        // A matching entry suppresses the default even when its own templates are empty.
        if (matched) return;
    }
    place(defaultImpact.explosionObj, defaultImpact.markObj, hitInfo, rotation);
}

}  // namespace shadeon::game
