/*
 * Copies an object tree and places the copy in the world. cloneTree builds it detached and fills a
 * map from originals to copies, remapFields then passes the reference fields through that map, and
 * instantiateImpl links, poses and finally activates the result. Activation comes last so that
 * create and enable callbacks run on a finished copy.
 */
#include "core/World.h"

#include "core/ClassBuilder.h"

namespace shadeon {

namespace {
void copyFields(const Component& from, Component& to) {
    // Walks from the component's own class up through its parents, since each level has its own
    // field list and its own self pointer from which field addresses are taken.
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

// Works depth first and returns a copy without a parent or a root entry; the caller links it.
// template_ is not carried over, so a copy of a template can become active.
SceneObject& World::cloneTree(const SceneObject& original, CloneMap& map, std::vector<Component*>& remaps) {
    SceneObject& copy = newDetachedObject(original.name_, original.components_.size());
    copy.tag_ = original.tag_;
    copy.setLayer(original.layer_);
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
        // A component whose class has no create function is logged and left out, while the rest of
        // the object is still copied.
        if (!cls.create) {
            log_.error("Cannot copy component " + cls.name + " of '" + original.path() + "'");
            continue;
        }
        Component& made = copy.attach(cls.create(), cls);
        made.enabled_ = c->enabled_;
        map.add(c.get(), &made);
        copyFields(*c, made);
        // Remapping waits until the whole tree exists, because a reference may point to an object
        // that is copied later.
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
void remapFields(Component& c, const CloneMap& map) {
    for (const ClassInfo* cls = &c.classInfo(); cls; cls = cls->parent) {
        if (!cls->fields.hasReferences) continue;
        void* self = cls->self(&c);
        for (const FieldInfo& f : cls->fields.fields) {
            // remapValue comes first. A field with copyValue alone keeps what was copied, and the
            // others go to their codec if it deals in references.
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
    cloning_ = true;
    map.clear();
    remaps.clear();
    SceneObject* made = nullptr;
    try {
        made = &cloneTree(original, map, remaps);
        made->name_ += "(Clone)";
        for (Component* c : remaps) remapFields(*c, map);
    } catch (...) {
        // Were the flag left set after a throw, later copies would count as nested and stop using
        // the shared map.
        cloning_ = nested;
        throw;
    }
    // Restores the value found on entry, so a nested copy leaves the flag set for the outer one.
    cloning_ = nested;
    remaps.clear();
    SceneObject& root = *made;
    // Linking waits until copying is done, so a parent inside the original does not gain a child
    // while its children are being walked.
    if (parent) {
        root.transform_->parent_ = parent;
        parent->children_.push_back(root.transform_);
    } else {
        addRoot(root, false);
    }
    // The pose is in world space, so it is set once the parent is known; without one the copied
    // local values stay.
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

}  // namespace shadeon
