#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace shadeon::game {

// Swimming state of a character motor, switched by the water check.
struct WaterControls {
    float speed = 2;  // [Unit: m/s] swim speed
    bool inWater = false;
    shadeon::Ref<shadeon::Transform> camTrans;  // the view whose orientation steers swimming
    float camRot = 0;  // carried for the owner; swimming does not read it

    bool InWater() const { return inWater; }
    shadeon::Transform* CamTrans() const { return camTrans.get(); }
    void CamTrans(shadeon::Transform* value) { camTrans = value; }
    float CamRot() const { return camRot; }
    void CamRot(float value) { camRot = value; }

    void GetInWater() { inWater = true; }
    void GetOutOfWater() { inWater = false; }

    static void describe(shadeon::RecordBuilder<WaterControls>& r) {
        r.field("speed", &WaterControls::speed).field("inWater", &WaterControls::inWater);
        r.field("camTrans", &WaterControls::camTrans).field("camRot", &WaterControls::camRot);
    }
};

}  // namespace shadeon::game
