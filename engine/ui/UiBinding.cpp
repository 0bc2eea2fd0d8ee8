/*
 * Runs one listener set up in data: it resolves the target object, then the receiving component,
 * then the handler, picks the argument and checks its kind before the call. A step that fails logs
 * one error and ends the call, so later steps can rely on what earlier ones found. Exceptions from
 * the handler are caught and logged too, which lets the caller go on with its other bindings.
 */
#include "ui/UiBinding.h"

#include <exception>
#include <variant>

#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {

namespace {

// A value that holds none of the four listed types counts as None, which is how an argument left
// unset is recognised.
HandlerArgKind kindOf(const HandlerArg& a) {
    if (std::holds_alternative<bool>(a)) return HandlerArgKind::Bool;
    if (std::holds_alternative<int>(a)) return HandlerArgKind::Int;
    if (std::holds_alternative<float>(a)) return HandlerArgKind::Float;
    if (std::holds_alternative<std::string>(a)) return HandlerArgKind::String;
    return HandlerArgKind::None;
}

// A whole number may feed a float handler; otherwise the kinds must match.
bool fits(HandlerArgKind handler, HandlerArgKind given) {
    return handler == given || (handler == HandlerArgKind::Float && given == HandlerArgKind::Int);
}

}  // namespace

void UiBinding::invoke(World& world, const HandlerArg& value, const std::string& where) const {
    // The target is looked up again for the message: a failing handler may have destroyed it.
    auto fail = [&](const std::string& why) {
        const SceneObject* o = target.get();
        const std::string targetText = o ? "'" + o->path() + "'" : std::string("(no target)");
        const std::string handlerText = component.empty() ? handler : component + "." + handler;
        world.log().error("UI binding on '" + where + "' to " + targetText + " " + handlerText + ": " + why);
    };
    SceneObject* object = target.get();
    // A stale target once pointed at an object that is now gone; otherwise none was set. The log
    // tells the two apart.
    if (!object) return fail(target.isStale() ? "the target was destroyed" : "no target object");

    Component* receiver = nullptr;
    if (component.empty()) {
        // Components are tried in the object's order and the first that declares the handler wins,
        // so with two candidates the order decides unless `component` is set.
        for (const auto& c : object->components())
            if (c->classInfo().findHandler(handler)) {
                receiver = c.get();
                break;
            }
        if (!receiver) return fail("no component of the target declares the handler");
    } else {
        const ClassInfo* cls = ClassRegistry::global().find(component);
        if (!cls) return fail("unknown component class");
        receiver = object->getComponent(*cls);
        if (!receiver) return fail("the target has no " + component + " component");
    }
    // The lookup uses the receiver's own class. When the receiver was found by handler name this
    // repeats a successful search; when it was found by class name this is the first check that
    // the handler exists.
    const HandlerInfo* h = receiver->classInfo().findHandler(handler);
    if (!h) return fail(receiver->classInfo().name + " has no such handler");

    // Stays unset for None, so it matches only a handler that takes no argument.
    HandlerArg arg;
    switch (argument) {
        case UiBindingArgument::None: break;
        case UiBindingArgument::Int: arg = intValue; break;
        case UiBindingArgument::Float: arg = floatValue; break;
        case UiBindingArgument::Bool: arg = boolValue; break;
        case UiBindingArgument::String: arg = stringValue; break;
        case UiBindingArgument::Value: arg = value; break;
    }
    const HandlerArgKind given = kindOf(arg);
    // For example, a binding with the int 3 passes for a Float handler, and arg still holds an int
    // when it is handed over. A float for an Int handler is refused.
    if (!fits(h->argKind, given))
        return fail(std::string("the handler takes ") + handlerArgKindName(h->argKind) + ", the binding passes " +
                    handlerArgKindName(given));
    try {
        h->invoke(*receiver, arg);
    } catch (const std::exception& e) {
        fail(std::string("the handler failed: ") + e.what());
    } catch (...) {
        fail("the handler failed");
    }
}

}  // namespace shadeon
