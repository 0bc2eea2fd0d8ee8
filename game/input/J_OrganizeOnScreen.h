#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "render/Camera.h"

namespace shadeon::game {

// Pins its object to a fixed fraction of a camera's view, `length` in front of it: placed in the
// first frame and again whenever the screen size changes, so on-screen controls keep their
// corners on every screen.
class J_OrganizeOnScreen : public shadeon::Behaviour {
public:
    float xPercent = 0;  // 0 left edge, 1 right edge
    float yPercent = 0;  // 0 bottom, 1 top
    float length = 0;    // [Unit: m] distance in front of the camera
    shadeon::Ref<shadeon::Camera> cam;

    void onCreate() override;
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<J_OrganizeOnScreen>& c) {
        c.name("J_OrganizeOnScreen").base<shadeon::Behaviour>();
        c.field("xPercent", &J_OrganizeOnScreen::xPercent).field("yPercent", &J_OrganizeOnScreen::yPercent);
        c.field("length", &J_OrganizeOnScreen::length).field("cam", &J_OrganizeOnScreen::cam);
    }

private:
    shadeon::Transform* tran = nullptr;
    float scrnX = 0;  // [Unit: px] the screen size at the last placement; 0 before the first
    float scrnY = 0;
};

}  // namespace shadeon::game
