#pragma once
#include <string>

#include "core/ClassBuilder.h"
#include "core/ClassInfo.h"
#include "core/Ref.h"

namespace shadeon {

class SceneObject;
class World;

// What a data-bound listener passes to its handler: nothing, its own static value, or (Value)
// the element's new value: float for sliders, bool for toggles, string for input fields.
enum class UiBindingArgument { None, Int, Float, Bool, String, Value };

// A listener set up in scene data: calls a named handler of a component on a target object
// when the element fires (a click, a new slider value, ...).
struct UiBinding {
    Ref<SceneObject> target;
    // Data name of the component class on the target; empty = the first component of the
    // target that declares the handler.
    std::string component;
    std::string handler;
    UiBindingArgument argument = UiBindingArgument::None;
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string stringValue;

    // Calls the handler with the argument the binding asks for (`value` is the element's new
    // value, used for Value). Never throws: a missing target, component or handler, an argument
    // the handler does not take, or a failing handler is logged as an error naming `where`
    // (the element's object path), the target and the handler.
    void invoke(World& world, const HandlerArg& value, const std::string& where) const;

    static void describe(RecordBuilder<UiBinding>& r) {
        r.field("target", &UiBinding::target).field("component", &UiBinding::component);
        r.field("handler", &UiBinding::handler).field("argument", &UiBinding::argument);
        r.field("int", &UiBinding::intValue).field("float", &UiBinding::floatValue);
        r.field("bool", &UiBinding::boolValue).field("string", &UiBinding::stringValue);
    }
};

}  // namespace shadeon

SHADEON_ENUM(shadeon::UiBindingArgument, "None", "Int", "Float", "Bool", "String", "Value");
