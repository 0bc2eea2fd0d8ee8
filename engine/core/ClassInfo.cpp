/*
 * Answers name lookups on the reflection data that ClassBuilder fills in, and unpacks handler
 * arguments. The class-level searches start at the class itself and follow `parent` upwards, so a
 * declaration in a subclass hides one of the same name in its base. Results point into the lists
 * themselves, and a miss gives null. The getters at the end run inside the handler wrappers made
 * by ClassBuilder, so an argument that doesn't fit throws before the handler is entered.
 */
#include "core/ClassInfo.h"

#include <algorithm>

#include "core/ClassBuilder.h"

namespace shadeon {

const FieldInfo* FieldList::find(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// FieldBuilder::attribute() edits through this overload. The pointer holds only until the next
// add(), which may reallocate the vector.
FieldInfo* FieldList::find(std::string_view name) {
    for (FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const std::string* FieldAttribute::find(std::string_view key) const {
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

void FieldList::add(FieldInfo field) {
    // Set for a replacement too and never cleared, so true means that some declaration held
    // references, even if a later one replaced it.
    if (field.codec->hasReferences()) hasReferences = true;
    for (FieldInfo& f : fields)
        if (f.name == field.name) {
            // The field keeps its position but loses its earlier attributes: declaring a, b, a
            // leaves the new a ahead of b.
            f = std::move(field);  // a redeclaration replaces the earlier one
            return;
        }
    fields.push_back(std::move(field));
}

const FieldInfo* ClassInfo::findField(std::string_view fieldName, const ClassInfo** owner) const {
    for (const ClassInfo* c = this; c; c = c->parent)
        if (const FieldInfo* f = c->fields.find(fieldName)) {
            // Callers need the declaring class because FieldInfo's functions take a pointer to
            // that class, not to the subclass. On a miss `owner` is left untouched.
            if (owner) *owner = c;
            return f;
        }
    return nullptr;
}

// Only the nearest declaration of the field counts: a subclass that redeclares it without the
// attribute hides the base's.
const FieldAttribute* ClassInfo::findAttribute(std::string_view fieldName, std::string_view kind) const {
    const FieldInfo* f = findField(fieldName);
    if (!f) return nullptr;
    for (const FieldAttribute& a : f->attributes)
        if (a.kind == kind) return &a;
    return nullptr;
}

const HandlerInfo* ClassInfo::findHandler(std::string_view handlerName) const {
    for (const ClassInfo* c = this; c; c = c->parent)
        for (const HandlerInfo& h : c->handlers)
            if (h.name == handlerName) return &h;
    return nullptr;
}

const ReadingInfo* ClassInfo::findReading(std::string_view readingName) const {
    for (const ClassInfo* c = this; c; c = c->parent)
        for (const ReadingInfo& r : c->readings)
            if (r.name == readingName) return &r;
    return nullptr;
}

bool ClassInfo::isA(const ClassInfo& other) const {
    // Compares addresses, which works because classInfoOf() keeps one static ClassInfo per class.
    // A class counts as its own kind.
    for (const ClassInfo* c = this; c; c = c->parent)
        if (c == &other) return true;
    return false;
}

bool ClassInfo::hasReferences() const {
    for (const ClassInfo* c = this; c; c = c->parent)
        if (c->fields.hasReferences) return true;
    return false;
}

const char* handlerArgKindName(HandlerArgKind kind) {
    switch (kind) {
        case HandlerArgKind::None: return "no argument";
        case HandlerArgKind::Bool: return "bool";
        case HandlerArgKind::Int: return "int";
        case HandlerArgKind::Float: return "float";
        case HandlerArgKind::String: return "string";
        case HandlerArgKind::Record: return "record";
    }
    return "?";
}

// ---- handler arguments

namespace detail {
bool HandlerArgTraits<bool>::get(const HandlerArg& a) {
    if (auto* v = std::get_if<bool>(&a)) return *v;
    throw std::invalid_argument("expected a bool argument");
}
int HandlerArgTraits<int>::get(const HandlerArg& a) {
    if (auto* v = std::get_if<int>(&a)) return *v;
    throw std::invalid_argument("expected an int argument");
}
float HandlerArgTraits<float>::get(const HandlerArg& a) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    // An int widens, so 3 reaches a float handler as 3.0f; a float is not accepted for an int
    // handler.
    if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
    throw std::invalid_argument("expected a float argument");
}
std::string HandlerArgTraits<std::string>::get(const HandlerArg& a) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    throw std::invalid_argument("expected a string argument");
}
void throwRecordArgMismatch(const char* wanted) {
    throw std::invalid_argument(std::string("expected a record argument of type ") + wanted);
}
}  // namespace detail

}  // namespace shadeon
