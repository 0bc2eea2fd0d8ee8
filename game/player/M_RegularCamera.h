#pragma once
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "player/FPS_Markers.h"
#include "player/O_Spring.h"
#include "render/Camera.h"

namespace shadeon::game {

// The regular first-person view: its spring places the view on its rest pose when enabled and
// collects the hub's impulses while enabled. The camera itself never steps the spring.
class M_RegularCamera : public FPS_Camera {
public:
    O_Spring::SimpleSpring simpleSpring;
    // Carried for designers; not read.
    shadeon::Ref<shadeon::Transform> trans;
    shadeon::Vec3 startingPosition;
    shadeon::Ref<shadeon::Camera> camToChild;

    void onCreate() override { simpleSpring.Init(); }
    void onEnable() override { simpleSpring.Enable(); }
    void onDisable() override { simpleSpring.Disable(); }
    void InputVectorMove(shadeon::Vec3) {}
    void InputVectorRot(shadeon::Vec3) {}

    static void describe(shadeon::ClassBuilder<M_RegularCamera>& c) {
        c.name("M_RegularCamera").base<FPS_Camera>();
        c.field("simpleSpring", &M_RegularCamera::simpleSpring).field("trans", &M_RegularCamera::trans);
        c.field("startingPosition", &M_RegularCamera::startingPosition).field("camToChild", &M_RegularCamera::camToChild);
    }
};

}  // namespace shadeon::game
