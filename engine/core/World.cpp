#include "core/World.h"

#include <atomic>

#include "core/SceneManager.h"
#include "core/Subsystem.h"

namespace shadeon {

std::size_t World::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World::World()
    : routines_(time_, log_), delayedCalls_(time_, log_), scenes_(std::make_unique<SceneManager>(*this)) {}

World::~World() {
    scenes_->shutdown();
    destroyingAll_ = true;
    for (auto* roots : {&sceneRoots_, &persistentRoots_}) {
        std::vector<Ref<SceneObject>> copy(roots->begin(), roots->end());
        for (const auto& r : copy)
            if (SceneObject* o = r.get()) destroyNow(*o);
    }
    // Templates and detached objects: no callbacks ran for them.
    objects_.clear();
    scenes_.reset();
}

void World::logCallbackError(const Component& c, const char* step, const char* what) {
    log_.error(c.classInfo().name + " on '" + c.object().path() + "' failed in " + step + ": " + what);
}

void World::logCallbackError(const Ref<Component>& c, const ClassInfo& cls, const char* step, const char* what) {
    if (const Component* alive = c.get()) logCallbackError(*alive, step, what);
    else log_.error(cls.name + " on a destroyed object failed in " + step + ": " + what);
}

// ---- look-ups

SceneObject* World::findByTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::findAllByTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    forEachObject([&](SceneObject& o) {
        if (o.tag_ == tag) found.push_back(&o);
        return true;
    });
    return found;
}

SceneObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
        compactRoots();
        for (const auto* roots : {&sceneRoots_, &persistentRoots_})
            for (SceneObject* root : *roots) {
                if (!root || root->name_ != rootName || !root->activeInHierarchy_) continue;
                Transform* t = rest.empty() ? &root->transform() : root->transform().find(rest);
                if (t && t->object().activeInHierarchy_) return &t->object();
            }
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.name_ == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

// ---- subsystems

void World::addSubsystem(Subsystem* subsystem) {
    if (std::find(subsystems_.begin(), subsystems_.end(), subsystem) == subsystems_.end())
        subsystems_.push_back(subsystem);
}

void World::removeSubsystem(Subsystem* subsystem) { std::erase(subsystems_, subsystem); }

}  // namespace shadeon
