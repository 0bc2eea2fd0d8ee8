#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon {
class Animation;
class CharacterController;
class Collider;
}  // namespace shadeon

namespace shadeon::game {

class M_GenericAgent;
class M_GenericCamera;
class M_GenericGun;

// The components a kit behaviour needs, found once from that behaviour; each stays empty when
// the component does not exist.
class O_GeneralInfo {
public:
    shadeon::Ref<shadeon::Transform> trans;
    shadeon::Ref<shadeon::SceneObject> obj;
    shadeon::Ref<shadeon::Animation> anim;      // the clip-animation component
    shadeon::Ref<shadeon::Component> audioSrc;  // the audio source (by its data name)
    shadeon::Ref<shadeon::CharacterController> contr;
    shadeon::Ref<shadeon::Collider> col;
    shadeon::Ref<M_GenericAgent> agent;
    shadeon::Ref<M_GenericGun> genGun;
    shadeon::Ref<M_GenericCamera> genCam;
    shadeon::Ref<shadeon::Behaviour> thisMono;

    O_GeneralInfo() = default;
    explicit O_GeneralInfo(shadeon::Behaviour& mono) { Init(mono); }
    virtual ~O_GeneralInfo() = default;

    // Fills every field from the behaviour, in field order.
    virtual void Init(shadeon::Behaviour& mono);
};

}  // namespace shadeon::game
