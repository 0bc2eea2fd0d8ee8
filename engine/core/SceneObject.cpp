/*
 * Holds an object's components and delivers messages to them, leaving lifecycle steps to the
 * World. Handlers and creation steps may destroy components or the object itself, so the code
 * holds Refs across such calls and checks them again afterwards. Messages go out in two stages:
 * receivers are gathered first and called second, so changes made by a handler can't upset the
 * walk.
 */
#include "core/SceneObject.h"

#include <exception>

#include "core/World.h"

namespace shadeon {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool before = activeSelf_;
    // Set before the calls into the world, which therefore find the new value in place and get the
    // old one as an argument.
    activeSelf_ = active;
    world_->onActiveSelfChanged(*this, before);
    world_->refreshHierarchy(*this);
}

std::string SceneObject::path() const {
    std::string p = name_;
    // Climbs to the root and puts each name in front: "Barrel", "Turret/Barrel",
    // "Tank/Turret/Barrel".
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

Component* SceneObject::getComponent(const ClassInfo& cls) const {
    for (const auto& c : components_)
        if (c->classInfo().isA(cls)) return c.get();
    return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const ClassInfo& cls) {
    // The component learns its object and class before it joins the list or any lifecycle step
    // runs.
    component->object_ = this;
    component->classInfo_ = &cls;
    components_.push_back(std::move(component));
    return *components_.back();
}

Component& SceneObject::addComponent(const ClassInfo& cls) {
    if (!cls.create) throw std::logic_error("class " + cls.name + " cannot be created (abstract)");
    Component& c = attach(cls.create(), cls);
    // On an inactive or detached object the component is only stored, which is what lets
    // SceneBuilder add components without running their steps.
    if (activeInHierarchy_ && !destroyPending_) {
        const Ref<Component> alive(&c);
        world_->createComponent(c);
        // Its creation step may have destroyed it, or this object with it.
        if (alive.get() && c.enabled() && !c.isActiveAndEnabled() && activeInHierarchy_) world_->componentBecameLive(c);
    }
    return c;
}

void SceneObject::sendMessage(std::string_view name, const HandlerArg& arg) {
    if (!activeInHierarchy_) return;
    // Fetched now because a handler may destroy this object, and logging its error still needs the
    // world.
    World& world = *world_;
    const Ref<SceneObject> self(this);
    // The receivers, held by reference: on the stack for the usual few (a message to a hit
    // object allocates nothing).
    constexpr std::size_t kInline = 8;
    Ref<Component> inlineReceivers[kInline];
    std::vector<Ref<Component>> moreReceivers;
    std::size_t count = 0;
    for (const auto& c : components_) {
        if (!c->classInfo().findHandler(name)) continue;
        if (count < kInline) {
            inlineReceivers[count].reset(c.get());
        } else {
            // At the ninth receiver the first eight are copied over, so the vector then holds all
            // nine in order and replaces the inline array.
            if (moreReceivers.empty()) moreReceivers.assign(inlineReceivers, inlineReceivers + kInline);
            moreReceivers.emplace_back(c.get());
        }
        ++count;
    }
    const Ref<Component>* receivers = count > kInline ? moreReceivers.data() : inlineReceivers;
    for (std::size_t k = 0; k < count; ++k) {
        const Ref<Component>& r = receivers[k];
        // A receiver may deactivate or destroy the object; the rest then get nothing.
        if (!self.get() || !activeInHierarchy_) break;
        Component* c = r.get();
        if (!c) continue;
        const ClassInfo& cls = c->classInfo();
        const HandlerInfo* h = cls.findHandler(name);
        try {
            h->invoke(*c, arg);
        } catch (const std::exception& e) {
            // A throwing handler is logged and the remaining receivers still get the message.
            world.logCallbackError(r, cls, h->name.c_str(), e.what());
        } catch (...) {
            world.logCallbackError(r, cls, h->name.c_str(), "unknown error");
        }
    }
}

void SceneObject::broadcastMessage(std::string_view name, const HandlerArg& arg) {
    if (!activeInHierarchy_) return;
    std::vector<Ref<SceneObject>> targets;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An inactive object cuts off its whole subtree, since its children are never pushed.
        if (!o->activeInHierarchy_) continue;
        targets.emplace_back(o);
        const auto& kids = o->transform_->children();
        // Pushed in reverse so that the first child is popped first: for children A and B, A and
        // everything below it come before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    for (const Ref<SceneObject>& t : targets)
        if (SceneObject* o = t.get()) o->sendMessage(name, arg);
}

}  // namespace shadeon
