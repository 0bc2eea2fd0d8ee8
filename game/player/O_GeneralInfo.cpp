/*
 * Gathers the components around one behaviour: most from its own object, the agent and camera
 * through the root of its hierarchy.
 */
#include "player/O_GeneralInfo.h"

#include "anim/Animation.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/SceneObject.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "player/M_GenericAgent.h"
#include "player/M_GenericCamera.h"
#include "weapons/M_GenericGun.h"

namespace shadeon::game {

using namespace shadeon;

namespace {
// A component by its class's data name, for engine components whose module may be absent.
Component* byClassName(SceneObject& o, const char* name) {
    // An unregistered class name gives null here, which leaves the field empty; without the test
    // the lookup would dereference null.
    const ClassInfo* cls = ClassRegistry::global().find(name);
    return cls ? o.getComponent(*cls) : nullptr;
}
}  // namespace

void O_GeneralInfo::Init(Behaviour& mono) {
    SceneObject& o = mono.object();
    trans = &mono.transform();
    obj = &o;
    anim = o.getComponent<Animation>();
    audioSrc = byClassName(o, "AudioSource");
    contr = o.getComponent<CharacterController>();
    col = o.getComponent<Collider>();
    // The agent must sit on the root object itself, while the camera is searched for through the
    // root's children, so moving the agent to a child leaves this field empty.
    agent = mono.transform().root().object().getComponent<game::M_GenericAgent>();
    genGun = o.getComponent<game::M_GenericGun>();
    genCam = mono.transform().root().object().getComponentInChildren<M_GenericCamera>(true);
    thisMono = &mono;
}

}  // namespace shadeon::game
