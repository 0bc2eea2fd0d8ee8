/*
 * Keeps one hidden object that listens for scene loads and clears the two shared spawn registries.
 * GetHelperComp makes it on demand and helperComp holds the reference between calls, while the
 * listener is added on enable and removed on disable.
 */
#include "weapons/M_SpawnerHelper.h"

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "weapons/M_GenericBullet.h"
#include "weapons/S_ObjectSpawner.h"

namespace shadeon::game {

Ref<M_SpawnerHelper>& M_SpawnerHelper::helperComp() {
    static Ref<M_SpawnerHelper> comp;
    // A static initialiser runs once, so the reset is registered a single time however often this
    // is called.
    static const bool registered = registerStaticResetOnce(&comp, [] { comp.reset(); });
    (void)registered;
    return comp;
}

M_SpawnerHelper* M_SpawnerHelper::GetHelperComp(World& world) {
    Ref<M_SpawnerHelper>& comp = helperComp();
    if (!comp && !world.find("M_SpawnerHelper")) {
        SceneObject& o = world.createObject("M_SpawnerHelper");
        o.addComponent<MeshFilter>().setMesh(Mesh::cube());
        o.addComponent<MeshRenderer>().setEnabled(false);
        comp = &o.addComponent<M_SpawnerHelper>();
        world.keepAcrossLoads(o);
    }
    return comp;
}

void ensureSpawnerHelper(World& world) { M_SpawnerHelper::GetHelperComp(world); }

void M_SpawnerHelper::onEnable() {
    listener_ = world().scenes().addLoadedListener([](const std::string&) {
        S_ObjectSpawner<Transform, M_GenericBullet>::ClearOutDictionary();
        S_ObjectSpawner<Transform>::ClearOutDictionary();
    });
}

void M_SpawnerHelper::onDisable() {
    // Zero means no listener is held, so there is nothing to remove.
    if (listener_) world().scenes().removeLoadedListener(listener_);
    listener_ = 0;
}

}  // namespace shadeon::game
