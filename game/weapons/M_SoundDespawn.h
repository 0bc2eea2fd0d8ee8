#pragma once
#include "audio/AudioSource.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace shadeon::game {

// Returns its object to its pool once its sound has ended, first taking it off its parent (a
// copy parented to a gun or a wall is free again).
class M_SoundDespawn : public Behaviour {
public:
    void onCreate() override;
    void onFrame() override;

    static void describe(ClassBuilder<M_SoundDespawn>& c) { c.name("M_SoundDespawn").base<Behaviour>(); }

private:
    Ref<AudioSource> aud;
    Ref<SceneObject> obj;
    Ref<Transform> trans;
};

}  // namespace shadeon::game
