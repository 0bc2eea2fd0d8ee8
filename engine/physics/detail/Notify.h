#pragma once
#include <exception>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "physics/detail/ComponentCast.h"

namespace shadeon::detail {

// Calls `call(listener)` on every active and enabled component of `object` that implements
// `Listener` (none while the object is being destroyed). The components are collected first, so a
// listener may add, remove, deactivate or destroy anything; each is checked again just before its
// call. One that has not started yet (switched on earlier in the same physics step) has the
// pending start steps run first. An error a listener raises is logged and the others still run.
template <class Listener, class Call>
void notifyObject(SceneObject& object, const char* step, Call&& call) {
    std::vector<Ref<Component>> targets;
    bool unstarted = false;
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && componentAs<Listener>(c.get())) {
            targets.emplace_back(c.get());
            unstarted = unstarted || !c->hasStarted();
        }
    if (targets.empty()) return;
    World& world = object.world();
    if (unstarted) world.runPendingStarts();
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->object().activeInHierarchy() || c->object().isDestroyPending()) continue;
        const char* failure = nullptr;
        std::string what;
        try {
            call(*dynamic_cast<Listener*>(c));
        } catch (const std::exception& e) {
            failure = step;
            what = e.what();
        } catch (...) {
            failure = step;
            what = "unknown error";
        }
        if (!failure) continue;
        if (Component* still = ref.get()) world.logCallbackError(*still, step, what.c_str());
        else world.log().error(std::string("a component failed in ") + step + ": " + what);
    }
}

}  // namespace shadeon::detail
