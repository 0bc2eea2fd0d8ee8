#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace shadeon::game {

// The hidden spawner object: survives scene loads and empties the class-wide pool registries
// (bullets first, then transforms) whenever a scene has been loaded.
class M_SpawnerHelper : public Behaviour {
public:
    // The spawner object's component, making the object on first use; null when an object of
    // that name exists that this class did not make.
    static M_SpawnerHelper* GetHelperComp(World& world);

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<M_SpawnerHelper>& c) { c.name("M_SpawnerHelper").base<Behaviour>(); }

private:
    static Ref<M_SpawnerHelper>& helperComp();
    int listener_ = 0;
};

}  // namespace shadeon::game
