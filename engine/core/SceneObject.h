#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/Tracked.h"

namespace shadeon {

class Transform;
class World;

// An object of a scene: name, tag, layer, its own active flag, a transform (always its first
// component) and further components. Created and owned by a World.
class SceneObject : public Tracked {
public:
    ~SceneObject() override;

    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerEpoch_;
    }
    // Grows whenever any object's layer changes, so caches of layers know when to look again.
    static uint64_t layerEpoch() { return layerEpoch_; }

    // The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    // True when the object and all its parents are active (and it is part of a scene).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // A template (loaded from a prefab file for scripts to copy) is never active in a scene.
    bool isTemplate() const { return template_; }
    bool isDestroyPending() const { return destroyPending_; }

    // Names from the scene root, joined by "/".
    std::string path() const;

    // ---- components
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    Component* getComponent(const ClassInfo& cls) const;
    // This object first, then its children depth-first. Inactive objects are skipped unless
    // includeInactive is set.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents up to the root.
    template <class T>
    T* getComponentInParent() const;

    // Adds a component; on an active object it is created and enabled at once.
    template <class T>
    T& addComponent();
    Component& addComponent(const ClassInfo& cls);

    // Calls the handler `name` on every component of this object that declares it. An object
    // without such a handler is no error. Inactive objects receive nothing.
    void sendMessage(std::string_view name, const HandlerArg& arg = {});
    // The same for this object and all its active descendants.
    void broadcastMessage(std::string_view name, const HandlerArg& arg = {});

private:
    friend class World;
    friend class Transform;
    SceneObject(World& world, std::string name);
    Component& attach(std::unique_ptr<Component> component, const ClassInfo& cls);

    World* world_;
    Transform* transform_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerEpoch_ = 1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool inWorld_ = false;  // attached to the world's roots (not a template, not being built)
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldIndex_ = 0;
    std::size_t rootSlot_ = 0;  // its entry in the world's root list, while it is a root
};

}  // namespace shadeon

#include "core/ClassBuilder.h"
#include "core/Transform.h"

namespace shadeon {

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->object().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* found = t->object().getComponent<T>()) return found;
    return nullptr;
}

template <class T>
T& SceneObject::addComponent() {
    return static_cast<T&>(addComponent(classInfoOf<T>()));
}

}  // namespace shadeon
