/*
 * Creates objects, keeps the root lists and moves objects between parents. objects_ owns the
 * objects, while root and child lists hold plain pointers. A new object starts detached and joins
 * the world as a root or under one. Links and pose are set before refreshHierarchy, because that
 * call may run callbacks which look at them.
 */
#include "core/World.h"

#include <algorithm>

namespace shadeon {

SceneObject& World::newDetachedObject(std::string name, std::size_t componentCapacity) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *object;
    o.components_.reserve(componentCapacity);
    // Has to match the object's place in objects_, as releaseObject uses it to swap the last entry
    // into the gap.
    o.worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    o.transform_ = &static_cast<Transform&>(o.attach(std::make_unique<Transform>(), classInfoOf<Transform>()));
    o.transform_->created_ = true;
    return o;
}

void World::setInitialActive(SceneObject& object, bool active) {
    // Written directly, so onActiveSelfChanged records no change for it.
    object.activeSelf_ = active;
    refreshHierarchy(object);
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    SceneObject& o = newDetachedObject(std::move(name));
    // Without a parent, reparent would return at once, since the new object has none either;
    // attachRoot lists it instead.
    if (parent) reparent(o.transform(), parent, false);
    else attachRoot(o);
    return o;
}

void World::attachRoot(SceneObject& root, bool persistent) {
    addRoot(root, persistent);
    refreshHierarchy(root);
}

void World::attachRoots(const std::vector<SceneObject*>& roots) {
    sceneRoots_.reserve(sceneRoots_.size() + roots.size());
    for (SceneObject* r : roots) addRoot(*r, false);
    std::vector<Ref<SceneObject>> changed;
    // All roots are settled into one list before callbacks run, so a callback in the first root
    // already finds the last one active.
    for (SceneObject* r : roots) settleActive(*r, r->activeSelf_ && !r->template_, changed);
    runActivation(changed, true);
}

void World::markTemplate(SceneObject& root) {
    // The whole tree gets the flag, so refreshHierarchy on a child alone keeps it inactive too.
    root.template_ = true;
    for (Transform* c : root.transform().children()) markTemplate(c->object());
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.transform().root().object();
    if (root.persistent_ || !root.inWorld_) return;
    // removeRoot picks its list by persistent_, so it must run before addRoot changes that flag.
    removeRoot(root);
    addRoot(root, true);
}

// ---- hierarchy

void World::detach(SceneObject& object) {
    Transform& t = *object.transform_;
    if (t.parent_) {
        // Searched from the back: a destroyed subtree releases its children last-first.
        std::vector<Transform*>& siblings = t.parent_->children_;
        auto it = std::find(siblings.rbegin(), siblings.rend(), &t);
        // A reverse iterator's base lies one past its element, hence the step: with siblings A, B,
        // t the match has base 3, and the next one has base 2, the index of t.
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
        t.parent_ = nullptr;
    } else {
        removeRoot(object);
    }
}

void World::addRoot(SceneObject& object, bool persistent) {
    std::vector<SceneObject*>& list = persistent ? persistentRoots_ : sceneRoots_;
    object.inWorld_ = true;
    object.persistent_ = persistent;
    // Lets removeRoot find the entry without a search; closeRootGaps rewrites it when entries
    // move.
    object.rootSlot_ = list.size();
    list.push_back(&object);
}

void World::removeRoot(SceneObject& object) {
    if (!object.inWorld_) return;
    std::vector<SceneObject*>& list = object.persistent_ ? persistentRoots_ : sceneRoots_;
    // With 10 entries in both lists together, blanks included, the sixth gap closes them, as 5 * 2
    // is not above 10.
    list[object.rootSlot_] = nullptr;
    object.inWorld_ = false;
    // Gaps are closed when the lists are next read, or once they are half the entries.
    if (++deadRoots_ * 2 > sceneRoots_.size() + persistentRoots_.size()) closeRootGaps();
}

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
    if (parent && parent->isChildOf(child)) {
        log_.error("Cannot make '" + child.object().path() + "' a child of its own descendant '" +
                   parent->object().path() + "'");
        return;
    }
    Vec3 worldPosition, worldScale;
    Quat worldRotation;
    // Read before the links change, since these values depend on the old parent.
    if (keepWorldPose) {
        worldPosition = child.position();
        worldRotation = child.rotation();
        worldScale = child.lossyScale();
    }
    SceneObject& o = child.object();
    const SceneObject& oldRoot = child.root().object();
    // inWorld_ is set on roots, so the old root is asked before the link is cut. A child taken out
    // of a detached tree stays detached.
    const bool wasInWorld = oldRoot.inWorld_;

    if (child.parent_) std::erase(child.parent_->children_, &child);
    else removeRoot(o);
    child.parent_ = parent;
    // The mark is passed up to the new parent, as the child brings it along.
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
        // A zero parent scale cannot be divided out, so the world value is used as it is: 2 under
        // a parent scale of 4 gives 0.5, and 2 under 0 stays 2.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        child.setLocalScale(Vec3{div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    refreshHierarchy(o);
}

}  // namespace shadeon
