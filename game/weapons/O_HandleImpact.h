#pragma once
#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "physics/RayHit.h"
#include "weapons/O_ObjectSpawner.h"
#include "weapons/Surface.h"

namespace shadeon::game {

// The hit effect and the mark used when no surface entry matches.
struct DefaultImpact {
    Ref<Transform> explosionObj;  // hit effect template
    Ref<Transform> markObj;       // template of the mark left on the surface
    O_ObjectSpawner<Transform> objsImpacts, objsMarks;  // not used

    static void describe(RecordBuilder<DefaultImpact>& r) {
        r.field("explosionObj", &DefaultImpact::explosionObj).field("markObj", &DefaultImpact::markObj);
    }
};

// The hit effect and mark of one surface kind.
struct ImpactObject {
    std::string name;
    Ref<Transform> explosionObj;
    Ref<Transform> markObj;
    Surface surfaceType = Surface::Water;
    O_ObjectSpawner<Transform> objsImpacts, objsMarks;  // not used

    static void describe(RecordBuilder<ImpactObject>& r) {
        r.field("name", &ImpactObject::name).field("explosionObj", &ImpactObject::explosionObj);
        r.field("markObj", &ImpactObject::markObj).field("surfaceType", &ImpactObject::surfaceType);
    }
};

// Places a hit's effects from the transform pools: every entry for the hit object's surface, or
// the default ones when the object has no surface or no entry matches. Marks are parented to
// what was hit so they move with it.
class O_HandleImpact {
public:
    DefaultImpact defaultImpact;
    std::vector<ImpactObject> impactObjs;

    void Init() {}
    void Impact(const RayHit& hitInfo);

    static void describe(RecordBuilder<O_HandleImpact>& r) {
        r.field("defaultImpact", &O_HandleImpact::defaultImpact).field("impactObjs", &O_HandleImpact::impactObjs);
    }

private:
    Ref<Transform> tTrans;  // the last mark placed
    int i = 0;
    // Spawns the effect and the mark; any failure is dropped.
    void place(Transform* explosionObj, Transform* markObj, const RayHit& hitInfo, Quat rotation);
};

}  // namespace shadeon::game
