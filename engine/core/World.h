#pragma once
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Application.h"
#include "core/CloneMap.h"
#include "core/DelayedCalls.h"
#include "core/Layers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/RoutineScheduler.h"
#include "core/Time.h"
#include "math/Quat.h"
#include "math/Vec3.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

namespace shadeon {

class Component;
class SceneManager;
class SceneObject;
class Subsystem;
class Transform;

// Owns every scene object and runs the frame loop. Everything here runs on the main thread.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Application& app() { return app_; }
    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // ---- objects
    // A new active object at the scene root (or under `parent`), with only a transform.
    SceneObject& createObject(std::string name = "Object", Transform* parent = nullptr);
    // A deep copy of the object and its subtree with every component's field values; references
    // into the copied subtree point at the copies. The copy is named "NAME(Clone)" and, when
    // active, is created and enabled at once.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Marks the object (and its subtree) for destruction at the end of the frame, or after
    // `delay` seconds of game time.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    // The object's root survives scene loads.
    void keepAcrossLoads(SceneObject& object);

    // ---- look-ups; all skip inactive objects and go depth-first from the first root
    SceneObject* findByTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllByTag(std::string_view tag) const;
    // By name, or by "/"-separated path from a scene root ("Canvas/Title").
    SceneObject* find(std::string_view nameOrPath) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;
    // Visits scene roots, then objects that survive loads, depth-first; stops when fn returns false.
    template <class Fn>
    void forEachObject(Fn&& fn, bool includeInactive = false) const;
    const std::vector<SceneObject*>& sceneRoots() const {
        compactRoots();
        return sceneRoots_;
    }
    const std::vector<SceneObject*>& persistentRoots() const {
        compactRoots();
        return persistentRoots_;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // ---- the frame
    // Runs one frame lasting `realSeconds` of real time. [Unit: s] [Limit: >= 0]
    void step(double realSeconds);
    bool inFrame() const { return inFrame_; }
    // Runs the start steps of every behaviour waiting for one, in the order they became live.
    // The frame runs them before its fixed steps, before each fixed step and before the frame
    // handlers; an engine module calls this before it notifies a behaviour that has not started,
    // so that a start step always comes before a behaviour's first callback. Does nothing when
    // called from inside a start step (the starts under way finish first).
    void runPendingStarts();

    // ---- services and subsystems of the engine modules
    // Services sit in a table indexed by a number given to each service type on first use, so a
    // look-up is two loads (scripts and cameras look services up in their inner loops).
    template <class S>
    void provide(S* service) {
        const std::size_t slot = serviceSlot<S>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <class S>
    S* tryService() const {
        const std::size_t slot = serviceSlot<S>();
        return slot < services_.size() ? static_cast<S*>(services_[slot]) : nullptr;
    }
    template <class S>
    S& service() const;
    void addSubsystem(Subsystem* subsystem);
    void removeSubsystem(Subsystem* subsystem);

    // ---- observation (for the trace runner)
    // When tracking, objects whose own active flag was set are collected until taken.
    void setTrackChanges(bool on) { trackChanges_ = on; }
    struct ActiveChange {
        Ref<SceneObject> object;
        bool before;  // the flag when first set in this collection period
    };
    std::vector<ActiveChange> takeActiveChanges();
    // UI and 3D texts report content changes here.
    void noteTextChange(Component& text, std::string content);
    std::vector<std::pair<Ref<Component>, std::string>> takeTextChanges();

    // ---- used by the engine's own parts
    void logCallbackError(const Component& c, const char* step, const char* what);
    // The same for a callback that may have destroyed its own component.
    void logCallbackError(const Ref<Component>& c, const ClassInfo& cls, const char* step, const char* what);

private:
    friend class SceneBuildAccess;  // the scene loader's and scene manager's calls, below
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class Behaviour;

    void onActiveSelfChanged(SceneObject& object, bool before);
    void refreshHierarchy(SceneObject& object);
    void propagateActive(SceneObject& object, bool active);
    void settleActive(SceneObject& top, bool active, std::vector<Ref<SceneObject>>& changed);
    void runActivation(const std::vector<Ref<SceneObject>>& changed, bool active);
    void componentBecameLive(Component& c);
    void componentStopsLive(Component& c);
    void createComponent(Component& c);
    void addToSteps(Component& c);
    void removeFromSteps(Component& c);
    void reparent(Transform& child, Transform* parent, bool keepWorldPose);
    void forgetStart(Component& c);
    template <class Fn>
    void runStepList(std::vector<Component*>& list, Fn&& call, const char* name);
    void logStepError(bool stillListed, const Component* c, const char* step, const char* what);
    void flushDestroys();
    void destroyTree(SceneObject& object);
    void releaseObject(SceneObject& object);
    void detach(SceneObject& object);
    void addRoot(SceneObject& object, bool persistent);
    void removeRoot(SceneObject& object);
    // Removed roots leave a null entry behind (so removal keeps the order and costs O(1));
    // this closes the gaps.
    void compactRoots() const {
        if (deadRoots_) closeRootGaps();
    }
    void closeRootGaps() const;
    void compactLists();
    // Copies the subtree with its field values; components holding references are listed for
    // re-targeting once every copy exists.
    SceneObject& cloneTree(const SceneObject& original, CloneMap& map, std::vector<Component*>& remaps);
    SceneObject& instantiateImpl(const SceneObject& original, Transform* parent, const Vec3* position, const Quat* rotation);

    // ---- building and ending scenes (through SceneBuildAccess)
    // Builds nothing; attaches a detached, fully built subtree at the scene root (or the template
    // library) and activates it.
    void attachRoot(SceneObject& root, bool persistent = false);
    // Attaches the roots of a new scene together: every creation step sees the whole scene.
    void attachRoots(const std::vector<SceneObject*>& roots);
    // A detached object with only a transform; room is made for `componentCapacity` components
    // (the transform included).
    SceneObject& newDetachedObject(std::string name, std::size_t componentCapacity = 1);
    // Sets the own active flag of an object that is still being built (no change is reported).
    void setInitialActive(SceneObject& object, bool active);
    void markTemplate(SceneObject& root);
    // Ends every object of the current scene that does not survive loads.
    void unloadSceneObjects();
    void destroyDetached(SceneObject& root);

    Time time_;
    Log log_;
    Random random_;
    Application app_;
    Layers layers_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, any order
    mutable std::vector<SceneObject*> sceneRoots_;       // may hold nulls: see compactRoots
    mutable std::vector<SceneObject*> persistentRoots_;
    mutable std::size_t deadRoots_ = 0;  // null entries in both lists
    // Components waiting for their start step; one destroyed meanwhile reads as null.
    std::vector<Ref<Component>> startQueue_, startBatch_;
    CloneMap cloneMap_;  // reused by instantiate
    std::vector<Component*> cloneRemaps_;
    bool cloning_ = false;
    std::vector<SceneObject*> walkStack_;  // reused by subtree walks that run no callbacks
    std::vector<Component*> frameList_, fixedList_, lateList_;
    bool listsDirty_ = false;
    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    bool inFrame_ = false;
    bool destroyingAll_ = false;
    bool starting_ = false;  // inside runPendingStarts

    static std::size_t nextServiceSlot();
    template <class S>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }
    std::vector<void*> services_;
    std::vector<Subsystem*> subsystems_;

    bool trackChanges_ = false;
    std::vector<ActiveChange> activeChanges_;
    std::vector<std::pair<Ref<Component>, std::string>> textChanges_;
};

// ---- templates

template <class S>
S& World::service() const {
    S* s = tryService<S>();
    if (!s) throw std::logic_error(std::string("engine service missing: ") + typeid(S).name());
    return *s;
}

namespace detail {
template <class Fn>
bool visitTree(SceneObject& o, Fn& fn, bool includeInactive) {
    if (!includeInactive && !o.activeInHierarchy()) return true;
    if (!fn(o)) return false;
    for (Transform* child : o.transform().children())
        if (!visitTree(child->object(), fn, includeInactive)) return false;
    return true;
}
}  // namespace detail

template <class Fn>
void World::forEachObject(Fn&& fn, bool includeInactive) const {
    compactRoots();
    for (const auto* roots : {&sceneRoots_, &persistentRoots_})
        for (std::size_t i = 0; i < roots->size(); ++i)
            if (SceneObject* root = (*roots)[i]; root && !detail::visitTree(*root, fn, includeInactive)) return;
}

template <class T>
T* World::findComponent() const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> World::findComponents() const {
    std::vector<T*> found;
    forEachObject([&](SceneObject& o) {
        for (T* c : o.getComponents<T>()) found.push_back(c);
        return true;
    });
    return found;
}

}  // namespace shadeon
