#pragma once
#include <string>

#include "core/Behaviour.h"

namespace shadeon {
class Camera;
}

namespace shadeon::game {

// The abstract camera interface the self-contained agent talks to. No camera of the game
// derives from it yet; its operations do nothing here.
class M_GenericCamera : public shadeon::Behaviour {
public:
    virtual shadeon::Camera* CamToChild() const { return camToChild_; }
    virtual void CamToChild(shadeon::Camera* cam) { camToChild_ = cam; }
    virtual void FireWeapon() {}
    virtual void InputVectorMove(shadeon::Vec3) {}
    virtual void InputVectorRot(shadeon::Vec3) {}
    virtual void MovementVector(shadeon::Vec3) {}
    virtual void MovementSpeed(float) {}
    virtual void Impact(shadeon::Vec3) {}
    virtual void StringEvent(std::string) {}
    virtual void DisableCamera() {}
    virtual void EnableCamera(shadeon::Camera*) {}

    static void describe(shadeon::ClassBuilder<M_GenericCamera>& c) { c.name("M_GenericCamera").base<shadeon::Behaviour>(); }

protected:
    M_GenericCamera() = default;

private:
    shadeon::Camera* camToChild_ = nullptr;
};

}  // namespace shadeon::game
