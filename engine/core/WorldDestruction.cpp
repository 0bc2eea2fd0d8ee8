#include "core/World.h"

#include <algorithm>

#include "core/Subsystem.h"
#include "core/detail/GuardedCall.h"

namespace shadeon {

void World::destroy(SceneObject& object, float delay) {
    destroyQueue_.push_back({Ref<SceneObject>(&object), {}, delay > 0 ? time_.gameTime() + delay : -1.0});
}

void World::destroy(Component& component) {
    destroyQueue_.push_back({{}, Ref<Component>(&component), -1.0});
}

void World::flushDestroys() {
    if (destroyQueue_.empty()) return;
    const double now = time_.gameTime();
    std::vector<PendingDestroy> later;
    // onDestroy handlers may queue more; the index loop picks those up in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        PendingDestroy d = destroyQueue_[i];
        if (d.due > now + Time::kTolerance) {
            later.push_back(d);
            continue;
        }
        if (SceneObject* o = d.object.get()) destroyNow(*o);
        else if (Component* c = d.component.get()) destroyNow(*c);
    }
    destroyQueue_.swap(later);
}

void World::destroyNow(Component& c) {
    if (&c == c.object_->transform_) {
        log_.error("The transform of '" + c.object().path() + "' cannot be destroyed");
        return;
    }
    // On an object that is ending, the object's teardown runs the component's end steps.
    if (c.destroyPending_ || c.object_->destroyPending_) return;
    const Ref<Component> alive(&c);
    c.destroyPending_ = true;
    c.stopScheduled();
    if (c.live_) componentStopsLive(c);
    if (!alive.get()) return;  // its disable step ended the whole object
    if (c.created_) {
        c.created_ = false;
        detail::guarded(*this, c, "destroy", [&] { c.onDestroy(); });
        if (!alive.get()) return;
    }
    c.stopScheduled();  // the end steps may have started routines or calls
    removeFromSteps(c);
    forgetStart(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::destroyNow(SceneObject& object) {
    if (object.destroyPending_) return;
    destroyTree(object);
}

void World::destroyDetached(SceneObject& root) { destroyTree(root); }

void World::destroyTree(SceneObject& top) {
    std::vector<Ref<SceneObject>> subtree;
    std::vector<SceneObject*>& stack = walkStack_;  // no callback runs in this walk
    stack.assign(1, &top);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyPending_) continue;
        o->destroyPending_ = true;
        subtree.emplace_back(o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    // Disable steps, then destroy steps, while the hierarchy is still intact.
    for (const auto& ref : subtree)
        if (SceneObject* o = ref.get())
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                c.stopScheduled();
                if (c.live_) componentStopsLive(c);
            }
    for (const auto& ref : subtree)
        if (SceneObject* o = ref.get()) {
            o->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.created_ && &c != o->transform_) {
                    c.created_ = false;
                    detail::guarded(*this, c, "destroy", [&] { c.onDestroy(); });
                }
            }
        }
    // Children go first. The end steps may have moved objects in or out of the subtree, so each
    // object leaves wherever it is now.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        if (SceneObject* o = it->get()) releaseObject(*o);
}

void World::releaseObject(SceneObject& o) {
    // Children that joined while it was ending end with it; children that are ending on their
    // own (an outer destroy that is still running) are let go.
    std::vector<Transform*>& kids = o.transform_->children_;
    while (!kids.empty()) {
        Transform* k = kids.back();
        if (k->object().destroyPending_) {
            k->parent_ = nullptr;
            kids.pop_back();
        } else {
            destroyTree(k->object());
        }
    }
    detach(o);
    for (const auto& c : o.components_) {
        c->stopScheduled();  // the end steps may have started routines or calls
        removeFromSteps(*c);
        forgetStart(*c);
    }
    const std::size_t index = o.worldIndex_;
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();  // deletes the object and its components
}

void World::unloadSceneObjects() {
    for (Subsystem* s : std::vector<Subsystem*>(subsystems_)) s->sceneUnloading(*this);
    // Objects made by the end steps belong to the ending scene too.
    constexpr int kPasses = 16;
    for (int pass = 0; pass < kPasses && !sceneRoots().empty(); ++pass) {
        std::vector<Ref<SceneObject>> roots(sceneRoots_.begin(), sceneRoots_.end());
        for (const auto& r : roots)
            if (SceneObject* o = r.get()) destroyNow(*o);
    }
    if (!sceneRoots().empty())
        log_.error("Objects of the ending scene keep making new objects as they end; " +
                   std::to_string(sceneRoots_.size()) + " are left in the next scene");
}

}  // namespace shadeon
