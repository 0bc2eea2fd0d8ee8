/*
 * Owns the life of scene objects: creates, copies, activates and destroys their trees, and runs
 * the frame that calls their components. Work on a subtree goes in phases, with plain data settled
 * first and script callbacks run afterwards, so callbacks see a consistent tree. A component that
 * goes live for the first time waits in the start queue, and enters the step lists walked by
 * step() only after its start step. Because callbacks can destroy or switch things, objects are
 * held through Ref across them and flags are tested again. Step lists and root lists get null gaps
 * on removal and are compacted later.
 */
#include "core/World.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "core/ClassBuilder.h"
#include "core/SceneManager.h"
#include "core/Subsystem.h"

namespace shadeon {

namespace {
// Runs one script callback; an error it raises is logged and the frame goes on. The callback
// may destroy its own component, so nothing of it is read afterwards unless it still exists.
template <class F>
void guarded(World& w, Component& c, const char* step, F&& f) {
    // Both are taken before the callback: in the catch blocks c may already be deleted, so neither
    // its class nor its existence could be read through it.
    const Ref<Component> alive(&c);
    const ClassInfo& cls = c.classInfo();
    try {
        f();
    } catch (const std::exception& e) {
        w.logCallbackError(alive, cls, step, e.what());
    } catch (...) {
        w.logCallbackError(alive, cls, step, "unknown error");
    }
}
}  // namespace

// serviceSlot() calls this once per service type through a static local, so the numbers are shared
// by all worlds of the process. A world's table can therefore hold null slots for services that
// were only given to another world.
std::size_t World::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// The routines and delayed calls receive time_ and log_, which the class declares earlier and
// which therefore exist by now. The scene manager receives a world whose object lists are declared
// after scenes_ and are not constructed yet, so its constructor must not create objects.
World::World()
    : routines_(time_, log_), delayedCalls_(time_, log_), scenes_(std::make_unique<SceneManager>(*this)) {}

// Rooted objects end through destroyNow, so their disable and destroy steps run while the world's
// members still exist.
World::~World() {
    scenes_->shutdown();
    destroyingAll_ = true;
    for (auto* roots : {&sceneRoots_, &persistentRoots_}) {
        // The roots are copied because destroyNow changes the list being walked. A root that
        // another root's end step has already destroyed reads as null and is skipped.
        std::vector<Ref<SceneObject>> copy(roots->begin(), roots->end());
        for (const auto& r : copy)
            if (SceneObject* o = r.get()) destroyNow(*o);
    }
    // Templates and detached objects: no callbacks ran for them.
    objects_.clear();
    // Released by hand: left to the member order, the scene manager would outlive the object lists
    // and subsystems, which are declared after it and so are destroyed first.
    scenes_.reset();
}

void World::logCallbackError(const Component& c, const char* step, const char* what) {
    log_.error(c.classInfo().name + " on '" + c.object().path() + "' failed in " + step + ": " + what);
}

// Falls back to the class name when the component is gone, since its object and path can no longer
// be read.
void World::logCallbackError(const Ref<Component>& c, const ClassInfo& cls, const char* step, const char* what) {
    if (const Component* alive = c.get()) logCallbackError(*alive, step, what);
    else log_.error(cls.name + " on a destroyed object failed in " + step + ": " + what);
}

// ---- creation

SceneObject& World::newDetachedObject(std::string name, std::size_t componentCapacity) {
    // The new object is owned by objects_ but stands in no root list, so look-ups do not reach it
    // until it is attached as a root or under a parent that is reachable.
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *object;
    o.components_.reserve(componentCapacity);
    // The object remembers its place in objects_, which lets releaseObject remove it without a
    // search.
    o.worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    o.transform_ = &static_cast<Transform&>(o.attach(std::make_unique<Transform>(), classInfoOf<Transform>()));
    o.transform_->created_ = true;
    return o;
}

void World::setInitialActive(SceneObject& object, bool active) {
    object.activeSelf_ = active;
    refreshHierarchy(object);
}

// Under a parent the new object keeps its local pose, because reparent is told not to preserve the
// world pose. Either path ends in refreshHierarchy, so an object made under an inactive parent
// stays inactive in the hierarchy.
SceneObject& World::createObject(std::string name, Transform* parent) {
    SceneObject& o = newDetachedObject(std::move(name));
    if (parent) reparent(o.transform(), parent, false);
    else attachRoot(o);
    return o;
}

void World::attachRoot(SceneObject& root, bool persistent) {
    addRoot(root, persistent);
    refreshHierarchy(root);
}

// Three passes: all roots join the list, then all flags settle, then the callbacks run. Attaching
// them one by one would run the first root's create steps before the second root could be found.
void World::attachRoots(const std::vector<SceneObject*>& roots) {
    sceneRoots_.reserve(sceneRoots_.size() + roots.size());
    for (SceneObject* r : roots) addRoot(*r, false);
    std::vector<Ref<SceneObject>> changed;
    for (SceneObject* r : roots) settleActive(*r, r->activeSelf_ && !r->template_, changed);
    runActivation(changed, true);
}

// Every descendant is marked, not just the root, because refreshHierarchy and onActiveSelfChanged
// test the flag of the object they are given and do not look at its ancestors.
void World::markTemplate(SceneObject& root) {
    root.template_ = true;
    for (Transform* c : root.transform().children()) markTemplate(c->object());
}

// A nested object takes its whole root along. Nothing happens for a tree that is already
// persistent or not in the world, and no callbacks run, since the move leaves the active flags
// alone.
void World::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.transform().root().object();
    if (root.persistent_ || !root.inWorld_) return;
    removeRoot(root);
    addRoot(root, true);
}

// ---- activation

void World::onActiveSelfChanged(SceneObject& object, bool before) {
    // The first record of a period is kept. An object switched from on to off and on again has one
    // entry with before = true, so comparing it with the current flag shows no net change.
    if (!trackChanges_ || object.template_) return;
    for (const ActiveChange& c : activeChanges_)
        if (c.object.get() == &object) return;
    activeChanges_.push_back({Ref<SceneObject>(&object), before});
}

// Swapping the list out starts a new collection period, in which the same object can be recorded
// again with a new starting value.
std::vector<World::ActiveChange> World::takeActiveChanges() {
    std::vector<ActiveChange> out;
    out.swap(activeChanges_);
    return out;
}

// Unlike active changes, the latest content wins: a text set to "1" and then "2" in one period is
// reported once, as "2".
void World::noteTextChange(Component& text, std::string content) {
    if (!trackChanges_) return;
    for (auto& [ref, value] : textChanges_)
        if (ref.get() == &text) {
            value = std::move(content);
            return;
        }
    textChanges_.emplace_back(Ref<Component>(&text), std::move(content));
}

std::vector<std::pair<Ref<Component>, std::string>> World::takeTextChanges() {
    std::vector<std::pair<Ref<Component>, std::string>> out;
    out.swap(textChanges_);
    return out;
}

// The effective flag needs an active parent (for a root: being in the world), the object's own
// flag, and no template mark. An object with its own flag on under an inactive parent thus gets
// false.
void World::refreshHierarchy(SceneObject& object) {
    const Transform* parent = object.transform().parent();
    const bool parentActive = parent ? parent->object().activeInHierarchy_ : object.inWorld_;
    propagateActive(object, parentActive && object.activeSelf_ && !object.template_);
}

namespace {
// Lists of objects whose flag changed, reused by activations so that switching pooled objects on
// and off allocates nothing once warm. A callback may activate something else, so each nesting
// level has its own list.
struct ActivationLists {
    // The lists are held by pointer so that a nested level, which may grow the outer vector, does
    // not move the list an outer ChangedList is still using.
    std::vector<std::unique_ptr<std::vector<Ref<SceneObject>>>> lists;
    std::size_t depth = 0;
};
thread_local ActivationLists activationLists;

// Borrows the list of the current nesting level for one activation. Levels are given back in
// reverse order, so instances must live on the stack, and copying is ruled out because each copy
// would lower the depth again.
class ChangedList {
public:
    ChangedList() {
        ActivationLists& a = activationLists;
        // The first activation finds depth 0 and no lists and makes one; one nested in its
        // callbacks finds depth 1 and makes a second. Later activations at these depths reuse
        // them.
        if (a.lists.size() <= a.depth) {
            a.lists.push_back(std::make_unique<std::vector<Ref<SceneObject>>>());
            a.lists.back()->reserve(32);
        }
        list_ = a.lists[a.depth++].get();
        list_->clear();
    }
    ~ChangedList() {
        // Clearing drops the references but keeps the capacity for the next use.
        list_->clear();
        --activationLists.depth;
    }
    ChangedList(const ChangedList&) = delete;
    ChangedList& operator=(const ChangedList&) = delete;
    std::vector<Ref<SceneObject>>& get() { return *list_; }

private:
    std::vector<Ref<SceneObject>>* list_;
};
}  // namespace

void World::propagateActive(SceneObject& top, bool active) {
    // If the top keeps its flag, nothing below it changes on its account, so the whole walk is
    // skipped.
    if (top.activeInHierarchy_ == active) return;
    ChangedList changed;
    settleActive(top, active, changed.get());
    runActivation(changed.get(), active);
}

// First settles the flags of the whole subtree, so that every callback sees the final state (a
// look-up from one object's creation step finds its active siblings)...
void World::settleActive(SceneObject& top, bool active, std::vector<Ref<SceneObject>>& changed) {
    std::vector<SceneObject*>& stack = walkStack_;  // no callback runs in this walk
    stack.assign(1, &top);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const Transform* parent = o->transform().parent();
        // A parent is popped before its children are pushed, so its flag is already final when a
        // child reads it.
        const bool want = o == &top ? active : (o->activeSelf_ && parent->object().activeInHierarchy_);
        // An object that keeps its flag ends the descent. When a parent turns on, a child whose
        // own flag is off stays off, and so does everything beneath it.
        if (o->activeInHierarchy_ == want) continue;
        o->activeInHierarchy_ = want;
        changed.emplace_back(o);
        const auto& kids = o->transform().children();
        // Pushed in reverse so that the first child is popped first: children 1, 2, 3 go on as 3,
        // 2, 1 and are visited as 1, 2, 3, each followed by its own subtree.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
}

// ...then runs the callbacks in hierarchy order, skipping objects that a callback changed again.
// Callbacks may destroy components or the object itself, so both are held by reference.
void World::runActivation(const std::vector<Ref<SceneObject>>& changed, bool active) {
    // Each object's components, held by reference: on the stack for the usual few.
    constexpr std::size_t kInline = 8;
    Ref<Component> inlineComponents[kInline];
    std::vector<Ref<Component>> moreComponents;
    for (const Ref<SceneObject>& ref : changed) {
        SceneObject* o = ref.get();
        // If an earlier callback flipped this object back, that nested change already ran its own
        // callbacks, and running these too would leave the components in the wrong state.
        if (!o || o->activeInHierarchy_ != active || o->destroyPending_) continue;
        const std::size_t count = o->components_.size();
        Ref<Component>* components = inlineComponents;
        // The count includes the transform, so an object with nine components, eight of them
        // besides the transform, uses the heap list.
        if (count > kInline) {
            moreComponents.assign(count, Ref<Component>());
            components = moreComponents.data();
        }
        std::size_t n = 0;
        // A snapshot is walked because callbacks may add or erase components, which would
        // invalidate iteration over the object's own list.
        for (const auto& c : o->components_)
            if (c.get() != o->transform_) components[n++].reset(c.get());
        for (std::size_t k = 0; k < n; ++k) {
            const Ref<Component>& cref = components[k];
            // Tested before each component, since the previous one's callback may have switched
            // off or destroyed the object they share. The Ref is tested first because o must not
            // be read once it is gone.
            if (!ref.get() || o->activeInHierarchy_ != active || o->destroyPending_) break;
            Component* c = cref.get();
            if (!c || c->destroyPending_) continue;
            if (active) {
                // The create step runs at the first activation even for a disabled component,
                // which then gets no enable step.
                if (!c->created_) createComponent(*c);
                if (cref.get() && c->enabled_ && !c->live_ && ref.get() && o->activeInHierarchy_)
                    componentBecameLive(*c);
            } else {
                // Runs before the live test, so a disabled component's routines and delayed calls
                // also stop when its object goes inactive.
                c->stopScheduled();
                if (c->live_) componentStopsLive(*c);
            }
        }
    }
}

void World::createComponent(Component& c) {
    // Set before the callback, so an activation nested inside onCreate does not run it a second
    // time. A create step that throws still counts as done.
    c.created_ = true;
    guarded(*this, c, "create", [&] { c.onCreate(); });
}

void World::componentBecameLive(Component& c) {
    const Ref<Component> alive(&c);
    // Set before onEnable so that, if the callback switches the component off, the nested
    // deactivation finds it live and runs its disable step.
    c.live_ = true;
    guarded(*this, c, "enable", [&] { c.onEnable(); });
    if (!alive.get() || !c.live_) return;  // destroyed or disabled itself
    if (!c.started_) {
        // A component that is disabled and enabled again before its start step still has its queue
        // entry, so it is not queued twice.
        if (!c.startPending_) {
            c.startPending_ = true;
            startQueue_.emplace_back(&c);
        }
    } else {
        addToSteps(c);
    }
}

// The component leaves the live state and the step lists before onDisable runs. An entry in the
// start queue may remain, and runPendingStarts ignores it while the component is not live.
void World::componentStopsLive(Component& c) {
    c.live_ = false;
    removeFromSteps(c);
    guarded(*this, c, "disable", [&] { c.onDisable(); });
}

// A negative slot means the component is not in that list. The test prevents a double entry when
// onEnable switched the component off and on and the nested call has already added it.
void World::addToSteps(Component& c) {
    const uint8_t steps = c.classInfo_->steps;
    if ((steps & kFrameStep) && c.frameSlot_ < 0) {
        c.frameSlot_ = static_cast<int32_t>(frameList_.size());
        frameList_.push_back(&c);
    }
    if ((steps & kFixedStep) && c.fixedSlot_ < 0) {
        c.fixedSlot_ = static_cast<int32_t>(fixedList_.size());
        fixedList_.push_back(&c);
    }
    if ((steps & kLateStep) && c.lateSlot_ < 0) {
        c.lateSlot_ = static_cast<int32_t>(lateList_.size());
        lateList_.push_back(&c);
    }
}

// The entry is nulled rather than erased: runStepList may be walking the list by index, and an
// erase would shift later components so that one was skipped.
void World::removeFromSteps(Component& c) {
    if (c.frameSlot_ >= 0) frameList_[static_cast<std::size_t>(c.frameSlot_)] = nullptr, c.frameSlot_ = -1, listsDirty_ = true;
    if (c.fixedSlot_ >= 0) fixedList_[static_cast<std::size_t>(c.fixedSlot_)] = nullptr, c.fixedSlot_ = -1, listsDirty_ = true;
    if (c.lateSlot_ >= 0) lateList_[static_cast<std::size_t>(c.lateSlot_)] = nullptr, c.lateSlot_ = -1, listsDirty_ = true;
}

// Closes the gaps in order and rewrites each slot: [A, null, C] becomes [A, C] with C's slot going
// from 2 to 1. It must not run while a list is being walked, so step() calls it after the last
// step list is done.
void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto compact = [](std::vector<Component*>& list, int32_t Component::*slot) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i]) {
                c->*slot = static_cast<int32_t>(out);
                list[out++] = c;
            }
        list.resize(out);
    };
    compact(frameList_, &Component::frameSlot_);
    compact(fixedList_, &Component::fixedSlot_);
    compact(lateList_, &Component::lateSlot_);
}

// ---- hierarchy

void World::detach(SceneObject& object) {
    Transform& t = *object.transform_;
    if (t.parent_) {
        // Searched from the back: a destroyed subtree releases its children last-first.
        std::vector<Transform*>& siblings = t.parent_->children_;
        auto it = std::find(siblings.rbegin(), siblings.rend(), &t);
        // A reverse iterator's base() lies one past its element, so the iterator is advanced once
        // to get a forward iterator to the element itself.
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
        t.parent_ = nullptr;
    } else {
        removeRoot(object);
    }
}

// Only records the object as a root and runs no callbacks; callers bring the active flags up to
// date afterwards where they can change.
void World::addRoot(SceneObject& object, bool persistent) {
    std::vector<SceneObject*>& list = persistent ? persistentRoots_ : sceneRoots_;
    object.inWorld_ = true;
    object.persistent_ = persistent;
    object.rootSlot_ = list.size();
    list.push_back(&object);
}

void World::removeRoot(SceneObject& object) {
    if (!object.inWorld_) return;
    std::vector<SceneObject*>& list = object.persistent_ ? persistentRoots_ : sceneRoots_;
    // Nulling the entry keeps the rootSlot_ of the other roots valid until closeRootGaps rewrites
    // them.
    list[object.rootSlot_] = nullptr;
    object.inWorld_ = false;
    // Gaps are closed when the lists are next read, or once they are half the entries.
    if (++deadRoots_ * 2 > sceneRoots_.size() + persistentRoots_.size()) closeRootGaps();
}

// Const because look-ups trigger it, which is why the lists are mutable. Positions in the lists
// may shift, so an index kept from before the call is no longer valid.
void World::closeRootGaps() const {
    for (auto* list : {&sceneRoots_, &persistentRoots_}) {
        std::size_t out = 0;
        for (SceneObject* o : *list)
            if (o) {
                o->rootSlot_ = out;
                (*list)[out++] = o;
            }
        list->resize(out);
    }
    deadRoots_ = 0;
}

void World::reparent(Transform& child, Transform* parent, bool keepWorldPose) {
    if (parent == child.parent_) return;
    // A loop in the hierarchy would make walks through parents or children endless.
    if (parent && parent->isChildOf(child)) {
        log_.error("Cannot make '" + child.object().path() + "' a child of its own descendant '" +
                   parent->object().path() + "'");
        return;
    }
    // The world pose has to be read while the child still hangs under its old parent.
    Vec3 worldPosition, worldScale;
    Quat worldRotation;
    if (keepWorldPose) {
        worldPosition = child.position();
        worldRotation = child.rotation();
        worldScale = child.lossyScale();
    }
    SceneObject& o = child.object();
    // Read before unlinking, because afterwards the child's root is either itself or the root of
    // its new parent.
    const SceneObject& oldRoot = child.root().object();
    const bool wasInWorld = oldRoot.inWorld_;

    if (child.parent_) std::erase(child.parent_->children_, &child);
    else removeRoot(o);
    child.parent_ = parent;
    if (child.mirrored_ && parent) parent->markMirrored();
    child.touch();
    if (parent) {
        parent->children_.push_back(&child);
    } else if (wasInWorld) {
        // An object taken out of its parent joins the current scene as a root.
        addRoot(o, false);
    }
    if (keepWorldPose) {
        child.setPosition(worldPosition);
        child.setRotation(worldRotation);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        // The new local scale is the old world scale divided by the parent's: 6 under a parent of
        // 2 gives 3. For a parent scale of 0 no local scale can restore it, so the value is kept
        // undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        child.setLocalScale(Vec3{div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Comes last so that callbacks caused by moving to a parent with another active state see the
    // new place and pose.
    refreshHierarchy(o);
}

// ---- instantiate

namespace {
// Walks from the component's own class up through its parents, each holding only its own fields. A
// field's copyValue takes precedence over its codec. Copied references still point at the
// originals until remapFields runs.
void copyFields(const Component& from, Component& to) {
    for (const ClassInfo* cls = &from.classInfo(); cls; cls = cls->parent) {
        if (cls->fields.fields.empty()) continue;
        const void* src = cls->self(const_cast<Component*>(&from));
        void* dst = cls->self(&to);
        for (const FieldInfo& f : cls->fields.fields) {
            if (f.copyValue) f.copyValue(dst, src, f);
            else f.codec->copy(f.address(dst), f.address(const_cast<void*>(src)));
        }
    }
}
}  // namespace

// Copies one object, then its children recursively, and records each original with its copy in the
// map. Flags and links are written directly, without the calls that refresh the hierarchy, so no
// create or enable step sees a half-copied tree.
SceneObject& World::cloneTree(const SceneObject& original, CloneMap& map, std::vector<Component*>& remaps) {
    SceneObject& copy = newDetachedObject(original.name_, original.components_.size());
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    Transform& t = copy.transform();
    const Transform& src = original.transform();
    t.localPosition_ = src.localPosition_;
    t.localRotation_ = src.localRotation_;
    t.localScale_ = src.localScale_;
    t.touch();
    map.add(&original, &copy);
    map.add(&src, &t);
    for (const auto& c : original.components_) {
        if (c.get() == original.transform_) continue;
        const ClassInfo& cls = c->classInfo();
        // A class without a create function cannot be copied; the rest of the object still is, but
        // the map gets no entry for this component.
        if (!cls.create) {
            log_.error("Cannot copy component " + cls.name + " of '" + original.path() + "'");
            continue;
        }
        Component& made = copy.attach(cls.create(), cls);
        made.enabled_ = c->enabled_;
        map.add(c.get(), &made);
        copyFields(*c, made);
        // References cannot be redirected yet, since they may point at a sibling or child that has
        // not been copied.
        if (cls.hasReferences()) remaps.push_back(&made);
    }
    t.children_.reserve(src.children_.size());
    for (const Transform* child : src.children_) {
        SceneObject& childCopy = cloneTree(child->object(), map, remaps);
        childCopy.transform_->parent_ = &t;
        t.children_.push_back(childCopy.transform_);
    }
    return copy;
}

namespace {
// Mirrors copyFields: a field with a remapValue uses it, and a field that has only its own
// copyValue is left as that function made it.
void remapFields(Component& c, const CloneMap& map) {
    for (const ClassInfo* cls = &c.classInfo(); cls; cls = cls->parent) {
        if (!cls->fields.hasReferences) continue;
        void* self = cls->self(&c);
        for (const FieldInfo& f : cls->fields.fields) {
            if (f.remapValue) f.remapValue(self, map, f);
            else if (!f.copyValue && f.codec->hasReferences()) f.codec->remap(f.address(self), map);
        }
    }
}
}  // namespace

SceneObject& World::instantiateImpl(const SceneObject& original, Transform* parent, const Vec3* position,
                                    const Quat* rotation) {
    // The world's map and list are reused, so a copy allocates nothing for them; a copy made
    // while another is being made (from a component's constructor) gets its own.
    CloneMap localMap;
    std::vector<Component*> localRemaps;
    const bool nested = cloning_;
    CloneMap& map = nested ? localMap : cloneMap_;
    std::vector<Component*>& remaps = nested ? localRemaps : cloneRemaps_;
    // Marks the shared map and list as taken. On the way out the flag returns to its former value,
    // not to false, because a nested copy ends while the outer one is still using them.
    cloning_ = true;
    map.clear();
    remaps.clear();
    SceneObject* made = nullptr;
    try {
        made = &cloneTree(original, map, remaps);
        // Only the top object is renamed; its descendants keep the names of their originals.
        made->name_ += "(Clone)";
        for (Component* c : remaps) remapFields(*c, map);
    } catch (...) {
        cloning_ = nested;
        throw;
    }
    // Released before activation, so an instantiate called from a create step of the copy can use
    // the shared map and list again.
    cloning_ = nested;
    remaps.clear();
    SceneObject& root = *made;
    // Linked by hand instead of through reparent, which would activate the copy before its pose is
    // set.
    if (parent) {
        root.transform_->parent_ = parent;
        parent->children_.push_back(root.transform_);
    } else {
        addRoot(root, false);
    }
    // The pose is given in world space, so it is applied after the parent is linked, and before
    // activation so that create steps see it.
    if (position) root.transform_->setPosition(*position);
    if (rotation) root.transform_->setRotation(*rotation);
    refreshHierarchy(root);
    return root;
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent) {
    return instantiateImpl(original, parent, nullptr, nullptr);
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return instantiateImpl(original, parent, &position, &rotation);
}

// ---- destruction

void World::destroy(SceneObject& object, float delay) {
    // With a delay of 0.5 at game time 2.0 the entry is due at 2.5; without one, -1 makes it due
    // at the next flush.
    destroyQueue_.push_back({Ref<SceneObject>(&object), {}, delay > 0 ? time_.gameTime() + delay : -1.0});
}

void World::destroy(Component& component) {
    destroyQueue_.push_back({{}, Ref<Component>(&component), -1.0});
}

void World::flushDestroys() {
    if (destroyQueue_.empty()) return;
    // step() adds the frame's length to the game time after this flush, so a delayed destroy
    // happens in the first frame that begins at or after its due time, within the tolerance.
    const double now = time_.gameTime();
    std::vector<PendingDestroy> later;
    // onDestroy handlers may queue more; the index loop picks those up in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Copied, because an onDestroy handler that queues more may reallocate the queue. An
        // object queued twice reads as null the second time.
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
    // Set before any callback, so destroying the component again from its own end steps returns at
    // once.
    c.destroyPending_ = true;
    c.stopScheduled();
    if (c.live_) componentStopsLive(c);
    if (!alive.get()) return;  // its disable step ended the whole object
    if (c.created_) {
        // Cleared first so that, if onDestroy destroys the whole object, its teardown does not run
        // the destroy step again.
        c.created_ = false;
        guarded(*this, c, "destroy", [&] { c.onDestroy(); });
        if (!alive.get()) return;
    }
    c.stopScheduled();  // the end steps may have started routines or calls
    removeFromSteps(c);
    forgetStart(c);
    auto& list = c.object_->components_;
    // The position is looked up only now, since the end steps may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::destroyNow(SceneObject& object) {
    if (object.destroyPending_) return;
    destroyTree(object);
}

// A tree that was never activated has no live or created components, so it is released without end
// steps.
void World::destroyDetached(SceneObject& root) { destroyTree(root); }

void World::destroyTree(SceneObject& top) {
    // Collects the subtree parents first, runs every disable step, then every destroy step, and
    // only then deletes. An end step can therefore still reach other objects of the subtree.
    std::vector<Ref<SceneObject>> subtree;
    std::vector<SceneObject*>& stack = walkStack_;  // no callback runs in this walk
    stack.assign(1, &top);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // A branch that is already ending belongs to another destroy and is left to it, children
        // included.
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
                // Fetched by index with the size read anew each time, since a callback may add
                // components and reallocate the list.
                Component& c = *o->components_[i];
                c.stopScheduled();
                if (c.live_) componentStopsLive(c);
            }
    for (const auto& ref : subtree)
        if (SceneObject* o = ref.get()) {
            // Cleared after all disable steps and before this object's destroy steps; from here on
            // look-ups that skip inactive objects pass it by.
            o->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.created_ && &c != o->transform_) {
                    c.created_ = false;
                    guarded(*this, c, "destroy", [&] { c.onDestroy(); });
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
    // Each turn removes one child: either the link is cut here, or destroyTree releases the child,
    // whose detach erases it from this list.
    while (!kids.empty()) {
        Transform* k = kids.back();
        if (k->object().destroyPending_) {
            // Without this the child would later try to detach itself from a parent that has been
            // deleted.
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
    // The last object fills the gap: removing A from [A, B, C] gives [C, B], and C's index becomes
    // 0. This makes removal constant time at the cost of the order.
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();  // deletes the object and its components
}

void World::unloadSceneObjects() {
    // Walks a copy, so a subsystem may add or remove subsystems while it handles the notice.
    for (Subsystem* s : std::vector<Subsystem*>(subsystems_)) s->sceneUnloading(*this);
    // Objects made by the end steps belong to the ending scene too.
    constexpr int kPasses = 16;
    // The limit stops a chain of objects that make new ones as they end. Calling sceneRoots() also
    // closes the gaps, so the count in the message below includes no null entries.
    for (int pass = 0; pass < kPasses && !sceneRoots().empty(); ++pass) {
        std::vector<Ref<SceneObject>> roots(sceneRoots_.begin(), sceneRoots_.end());
        for (const auto& r : roots)
            if (SceneObject* o = r.get()) destroyNow(*o);
    }
    if (!sceneRoots().empty())
        log_.error("Objects of the ending scene keep making new objects as they end; " +
                   std::to_string(sceneRoots_.size()) + " are left in the next scene");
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

// A name without a slash matches at any depth, whereas a path starts at a root.
// "Canvas/Panel/Title" splits into the root "Canvas" and the rest "Panel/Title"; "/Canvas" leaves
// no rest and gives the root itself.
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
                // Several roots may share a name, so one that is inactive or lacks the rest of the
                // path does not end the search.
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
    // Adding a subsystem twice has no effect; otherwise it would be called twice per frame. The
    // order of adding is the order of the calls in step().
    if (std::find(subsystems_.begin(), subsystems_.end(), subsystem) == subsystems_.end())
        subsystems_.push_back(subsystem);
}

void World::removeSubsystem(Subsystem* subsystem) { std::erase(subsystems_, subsystem); }

// ---- the frame

// Its queue entry stays; runPendingStarts skips it.
void World::forgetStart(Component& c) { c.startPending_ = false; }

void World::runPendingStarts() {
    if (starting_ || startQueue_.empty()) return;
    starting_ = true;
    // Components enabled by a start step start in the same pass.
    while (!startQueue_.empty()) {
        startBatch_.clear();
        // The batch is swapped out so that components queued by a start step land in the emptied
        // startQueue_ and are taken by the next turn of the outer loop.
        startBatch_.swap(startQueue_);
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i].get();
            if (!c || !c->startPending_) continue;
            c->startPending_ = false;
            // The pending flag is already cleared here, so a component that was disabled while
            // waiting is queued anew when it is enabled again.
            if (!c->live_ || c->started_) continue;
            // Set before onStart, so a component that disables and enables itself in its start
            // step does not queue a second start.
            c->started_ = true;
            const Ref<Component> alive(c);
            guarded(*this, *c, "start", [&] { c->onStart(); });
            // A component that switched itself off in onStart stays out of the step lists until
            // componentBecameLive adds it.
            if (alive.get() && c->live_) addToSteps(*c);
        }
        startBatch_.clear();
    }
    starting_ = false;
}

// A failing step may have ended its own component, which is then named only if it still exists.
// One still in its step-list slot surely does; otherwise it is looked for (this is rare, and it
// keeps the step lists free of any extra work per call).
void World::logStepError(bool stillListed, const Component* c, const char* step, const char* what) {
    // Until it is known to be alive, c may point at deleted memory, so it is only compared as an
    // address and not read.
    bool alive = stillListed;
    for (std::size_t i = 0; i < objects_.size() && !alive; ++i)
        for (const auto& k : objects_[i]->components_)
            if (k.get() == c) alive = true;
    if (alive) logCallbackError(*c, step, what);
    else log_.error(std::string("A component that was destroyed in its ") + step + " failed: " + what);
}

template <class Fn>
void World::runStepList(std::vector<Component*>& list, Fn&& call, const char* name) {
    // Components added during the walk sit past this count and get their first call on the next
    // walk. Access is by index because such an addition may reallocate the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            // A slot that still holds c proves that it exists, since destruction nulls the slot.
            // Disabling does so too, which is when the search in logStepError is needed.
            logStepError(list[i] == c, c, name, e.what());
        } catch (...) {
            logStepError(list[i] == c, c, name, "unknown error");
        }
    }
}

// Runs one frame in a fixed order: fixed steps, frame steps, late steps, rendering, then destroys
// and scene changes. Callbacks throughout the frame see the game time at which it began.
void World::step(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    inFrame_ = true;
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledFrameTime_ = static_cast<float>(realSeconds);
    // The cap applies before the scale: 0.5 s of real time with a cap of 0.1 and a scale of 2
    // gives 0.2. The unscaled time keeps the full 0.5.
    t.frameTime_ = std::min(static_cast<float>(realSeconds), t.maxFrameTime_) * t.scale_;
    t.smoothedFrameTime_ = t.frameCount_ == 0 ? t.frameTime_ : t.smoothedFrameTime_ * 0.8f + t.frameTime_ * 0.2f;

    for (Subsystem* s : subsystems_) s->frameBegin(*this);

    // Frame time is saved up and spent in whole fixed steps: with a step of 0.02, a frame of 0.05
    // runs two and carries 0.01 over. The small tolerance keeps rounding from delaying a step that
    // is due.
    t.fixedAccumulator_ += t.frameTime_;
    const double fixed = t.fixedStep_;
    while (t.scale_ > 0 && t.fixedAccumulator_ >= fixed - 1e-9) {
        t.fixedAccumulator_ -= fixed;
        // Behaviours made before this step (before the frame, or during the previous step)
        // start before their first fixed step and trigger notification.
        runPendingStarts();
        t.inFixedStep_ = true;
        ++t.fixedStepCount_;
        runStepList(fixedList_, [](Component* c) { c->onFixedStep(); }, "fixed step");
        for (Subsystem* s : subsystems_) s->physicsStep(*this, t.fixedStep_);
        for (Subsystem* s : subsystems_) s->afterPhysicsStep(*this);
        routines_.resumeFixedWaits();
        // Advanced after the step's callbacks, so during a step the fixed time is that step's
        // beginning.
        t.fixedTime_ += fixed;
        t.inFixedStep_ = false;
    }

    // Needed again because a short or paused frame may run no fixed step, and the last fixed step
    // may have enabled new components.
    runPendingStarts();
    runStepList(frameList_, [](Component* c) { c->onFrame(); }, "frame step");
    for (Subsystem* s : subsystems_) s->afterFrameStep(*this);
    routines_.resumeFrameWaits();
    delayedCalls_.runDue();
    runStepList(lateList_, [](Component* c) { c->onLateFrame(); }, "late step");
    for (Subsystem* s : subsystems_) s->render(*this);
    routines_.resumeEndOfFrameWaits();
    // Queued destroys wait until rendering is done, so an object marked earlier in the frame is
    // still there for the late step and the render calls.
    flushDestroys();
    scenes_->processEndOfFrame();
    for (Subsystem* s : subsystems_) s->frameEnd(*this);
    compactLists();

    // The clocks move only after flushDestroys has compared due times with the time the frame
    // began.
    t.gameTime_ += t.frameTime_;
    t.unscaledTime_ += realSeconds;
    inFrame_ = false;
}

}  // namespace shadeon
