/*
 * Applies changes of the enabled flag, letting the world start or stop the component; `object_`
 * must already be set.
 */
#include "core/Component.h"

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"

namespace shadeon {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // For a transform only the flag changes.
    if (classInfo_ == &classInfoOf<Transform>()) return;
    SceneObject& o = *object_;
    if (!o.activeInHierarchy() || o.isDestroyPending() || destroyPending_) {
        if (!enabled && live_) o.world().componentStopsLive(*this);
        return;
    }
    if (enabled) {
        // Creation may run component code that destroys or disables this component, so its state
        // is checked again before it goes live.
        const Ref<Component> alive(this);
        if (!created_) o.world().createComponent(*this);
        if (alive.get() && enabled_ && !live_ && o.activeInHierarchy()) o.world().componentBecameLive(*this);
    } else if (live_) {
        o.world().componentStopsLive(*this);
    }
}

}  // namespace shadeon
