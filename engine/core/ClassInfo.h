#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <typeinfo>
#include <variant>
#include <vector>

#include "core/FieldCodec.h"

namespace shadeon {

class Component;

// Designer-tool metadata on a field (when the editor shows it, the range it keeps, how it picks a
// value): a kind and named values, all as text. The engine stores it for tools and never reads it
// at run time; loading, copying and calls behave the same with or without it.
struct FieldAttribute {
    std::string kind;  // "ConditionalEnumHide", "StayPositive", ...
    std::vector<std::pair<std::string, std::string>> values;

    // The value of `key`, or null when the attribute has none.
    const std::string* find(std::string_view key) const;
};

// One designer-set field: its name in data, how to read and copy it, and where it lives in an
// instance of the declaring class or record.
struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    std::function<void*(void*)> address;  // declaring-class pointer -> field pointer
    // Assigns the field of one instance of the declaring class from another (declaring-class
    // pointers; null for fields declared without it). One direct call, for copying objects.
    void (*copyValue)(void* to, const void* from, const FieldInfo& self) = nullptr;
    // Re-targets the references the field holds into a copied subtree (declaring-class
    // pointer); null when the field holds none.
    void (*remapValue)(void* object, const CloneMap& map, const FieldInfo& self) = nullptr;
    // Tool metadata, in declaration order; see FieldAttribute.
    std::vector<FieldAttribute> attributes{};
    alignas(std::max_align_t) unsigned char member[16] = {};  // the member pointer both use
};

// The fields of a class or a nested record, in declaration order.
struct FieldList {
    std::vector<FieldInfo> fields;
    bool hasReferences = false;

    const FieldInfo* find(std::string_view name) const;
    FieldInfo* find(std::string_view name);
    void add(FieldInfo field);
};

// A script record passed by reference to a named message ("TakeDamage" with its damage record);
// it is only valid during the call, so receivers copy what they keep.
struct RecordArg {
    const void* record = nullptr;
    const std::type_info* type = nullptr;
};
template <class R>
RecordArg recordArg(const R& record) {
    return RecordArg{&record, &typeid(R)};
}

// The argument of a named handler call (UI bindings, named messages, delayed calls).
using HandlerArg = std::variant<std::monostate, bool, int, float, std::string, RecordArg>;
enum class HandlerArgKind { None, Bool, Int, Float, String, Record };
const char* handlerArgKindName(HandlerArgKind kind);

struct HandlerInfo {
    std::string name;
    HandlerArgKind argKind = HandlerArgKind::None;
    // Throws std::invalid_argument when the argument does not fit the handler.
    std::function<void(Component&, const HandlerArg&)> invoke;
};

// A value a component shows to tools and traces beside its fields, read through a getter and
// never set from data (a navigation agent's destination, an animator's current parameter
// values). Written in the shape of its type (FieldCodec.h).
struct ReadingInfo {
    std::string name;
    std::function<void(const Component&, ValueWriter&)> write;
};

// Lifecycle steps a class overrides; only those classes go on the engine's step lists.
enum StepMask : uint8_t { kFrameStep = 1, kFixedStep = 2, kLateStep = 4 };

// The one reflection declaration of a component class: its data name, base class, factory,
// fields and named handlers. Built once from the class's static describe().
class ClassInfo {
public:
    std::string name;
    const ClassInfo* parent = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    void* (*self)(Component*) = nullptr;                  // Component* -> declaring-class pointer
    FieldList fields;
    std::vector<HandlerInfo> handlers;
    std::vector<ReadingInfo> readings;
    uint8_t steps = 0;

    // Field by name in this class or a base class; `owner` receives the declaring class.
    const FieldInfo* findField(std::string_view fieldName, const ClassInfo** owner = nullptr) const;
    // The first attribute of `kind` on the named field (this class or a base), or null.
    const FieldAttribute* findAttribute(std::string_view fieldName, std::string_view kind) const;
    const HandlerInfo* findHandler(std::string_view handlerName) const;
    // Reading by name in this class or a base class.
    const ReadingInfo* findReading(std::string_view readingName) const;
    bool isA(const ClassInfo& other) const;
    bool hasReferences() const;
};

}  // namespace shadeon
