/*
 * Turns changes of an object's active state into component callbacks and keeps the lists of
 * components to be stepped. refreshHierarchy works out the state of one object; propagateActive
 * then settles the flags of its subtree and runs create, enable or disable on the objects that
 * changed. A component going live waits in the start queue until it has started once, and after
 * that goes straight back into the step lists. Leaving those lists only blanks an entry, and
 * compactLists closes the gaps later. Separately, active and text changes are recorded while
 * tracking is on, until they are taken.
 */
#include "core/World.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/detail/GuardedCall.h"

namespace shadeon {

void World::onActiveSelfChanged(SceneObject& object, bool before) {
    if (!trackChanges_ || object.template_) return;
    // Only the first change of an object is kept, so the record holds the oldest value: on, off,
    // on again leaves one entry with before set to true.
    for (const ActiveChange& c : activeChanges_)
        if (c.object.get() == &object) return;
    activeChanges_.push_back({Ref<SceneObject>(&object), before});
}

std::vector<World::ActiveChange> World::takeActiveChanges() {
    std::vector<ActiveChange> out;
    // The swap leaves the member empty, so each record is handed out once.
    out.swap(activeChanges_);
    return out;
}

void World::noteTextChange(Component& text, std::string content) {
    if (!trackChanges_) return;
    // Here the newest content wins: a component noted with "a" and then "b" has one entry holding
    // "b".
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

void World::refreshHierarchy(SceneObject& object) {
    const Transform* parent = object.transform().parent();
    // A root has no parent to inherit from, so being in the world stands in for an active parent;
    // a detached root comes out inactive.
    const bool parentActive = parent ? parent->object().activeInHierarchy_ : object.inWorld_;
    propagateActive(object, parentActive && object.activeSelf_ && !object.template_);
}

namespace {
// Lists of objects whose flag changed, reused by activations so that switching pooled objects on
// and off allocates nothing once warm. A callback may activate something else, so each nesting
// level has its own list.
struct ActivationLists {
    // Held by pointer, so a list in use keeps its address when a deeper level grows the outer
    // vector.
    std::vector<std::unique_ptr<std::vector<Ref<SceneObject>>>> lists;
    std::size_t depth = 0;
};
thread_local ActivationLists activationLists;

class ChangedList {
public:
    ChangedList() {
        ActivationLists& a = activationLists;
        if (a.lists.size() <= a.depth) {
            a.lists.push_back(std::make_unique<std::vector<Ref<SceneObject>>>());
            a.lists.back()->reserve(32);
        }
        list_ = a.lists[a.depth++].get();
        list_->clear();
    }
    ~ChangedList() {
        // Drops the references but keeps the capacity for the next activation at this depth.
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
        // The top takes the value its caller worked out. Those below read their parent's flag,
        // which is already settled because a parent is popped before its children are pushed.
        const bool want = o == &top ? active : (o->activeSelf_ && parent->object().activeInHierarchy_);
        // The children's state depends on this flag, so when it stays the same the whole subtree
        // is skipped.
        if (o->activeInHierarchy_ == want) continue;
        o->activeInHierarchy_ = want;
        changed.emplace_back(o);
        const auto& kids = o->transform().children();
        // Pushed last to first, so the first child is popped next and the changed list ends up in
        // hierarchy order.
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
        if (!o || o->activeInHierarchy_ != active || o->destroyPending_) continue;
        const std::size_t count = o->components_.size();
        Ref<Component>* components = inlineComponents;
        // Up to 8 components, the transform included, fit the inline array; from 9 on the vector
        // is used. Slots from n upwards may still hold references from an earlier object and are
        // not read.
        if (count > kInline) {
            moreComponents.assign(count, Ref<Component>());
            components = moreComponents.data();
        }
        std::size_t n = 0;
        for (const auto& c : o->components_)
            if (c.get() != o->transform_) components[n++].reset(c.get());
        for (std::size_t k = 0; k < n; ++k) {
            const Ref<Component>& cref = components[k];
            // o is a plain pointer, so ref is asked first: an earlier callback may have deleted
            // the object. If it was switched back instead, the rest of its components are left
            // alone.
            if (!ref.get() || o->activeInHierarchy_ != active || o->destroyPending_) break;
            Component* c = cref.get();
            if (!c || c->destroyPending_) continue;
            if (active) {
                // Creation depends on the object being active and not on enabled_, so a disabled
                // component is created here too.
                if (!c->created_) createComponent(*c);
                // onCreate may have destroyed or disabled the component, made it live already or
                // switched the object off, so all of this is tested afresh.
                if (cref.get() && c->enabled_ && !c->live_ && ref.get() && o->activeInHierarchy_)
                    componentBecameLive(*c);
            } else {
                c->stopScheduled();
                if (c->live_) componentStopsLive(*c);
            }
        }
    }
}

void World::createComponent(Component& c) {
    // Set before the call, so an activation set off from inside onCreate does not run it again.
    c.created_ = true;
    detail::guarded(*this, c, "create", [&] { c.onCreate(); });
}

void World::componentBecameLive(Component& c) {
    const Ref<Component> alive(&c);
    c.live_ = true;
    detail::guarded(*this, c, "enable", [&] { c.onEnable(); });
    if (!alive.get() || !c.live_) return;  // destroyed or disabled itself
    if (!c.started_) {
        // A component switched off and on again while still waiting for its start keeps its one
        // queue entry.
        if (!c.startPending_) {
            c.startPending_ = true;
            startQueue_.emplace_back(&c);
        }
    } else {
        addToSteps(c);
    }
}

void World::componentStopsLive(Component& c) {
    // The flag and the step lists are updated first, so onDisable finds the component already off,
    // and c is not touched after a callback that may delete it.
    c.live_ = false;
    removeFromSteps(c);
    detail::guarded(*this, c, "disable", [&] { c.onDisable(); });
}

void World::addToSteps(Component& c) {
    // A negative slot means not listed; otherwise it is the component's index in that list.
    // Testing it keeps a repeated call from adding a second entry.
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

void World::removeFromSteps(Component& c) {
    // Blanking the entry instead of erasing it keeps the slots of the other components right until
    // compactLists runs.
    if (c.frameSlot_ >= 0) frameList_[static_cast<std::size_t>(c.frameSlot_)] = nullptr, c.frameSlot_ = -1, listsDirty_ = true;
    if (c.fixedSlot_ >= 0) fixedList_[static_cast<std::size_t>(c.fixedSlot_)] = nullptr, c.fixedSlot_ = -1, listsDirty_ = true;
    if (c.lateSlot_ >= 0) lateList_[static_cast<std::size_t>(c.lateSlot_)] = nullptr, c.lateSlot_ = -1, listsDirty_ = true;
}

void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // Keeps the order and rewrites the slots: with A, null, C the entry C moves from slot 2 to 1
    // and the list shrinks to two. An index held across this call may therefore point at another
    // component.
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

}  // namespace shadeon
