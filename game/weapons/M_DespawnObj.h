#pragma once
#include "core/Behaviour.h"

namespace shadeon {
class SceneObject;
}

namespace shadeon::game {

// Returns its object to its pool (deactivates it) `time` seconds after it was enabled, then
// removes itself unless `dontDestroyThis` is set. A time of 0 never fires.
class M_DespawnObj : public Behaviour {
public:
    float time = 0;  // [Unit: s]
    bool dontDestroyThis = false;

    // Adds a timer to `obj` that returns it after `time` seconds.
    static void Despawn(SceneObject& obj, float time);

    void onEnable() override;
    void onFrame() override;

    static void describe(ClassBuilder<M_DespawnObj>& c) {
        c.name("M_DespawnObj").base<Behaviour>();
        c.field("time", &M_DespawnObj::time).field("dontDestroyThis", &M_DespawnObj::dontDestroyThis);
    }

private:
    double counter = 0;  // game time of the last enable
};

}  // namespace shadeon::game
