#pragma once
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/ClassInfo.h"
#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Ref.h"

namespace shadeon {

class SceneObject;
class Transform;

template <class T>
const ClassInfo& classInfoOf();

namespace detail {
[[noreturn]] void throwRecordArgMismatch(const char* wanted);
// Any other argument type is a script record passed by reference (see RecordArg); the handler
// only accepts a record of exactly its own type.
template <class A>
struct HandlerArgTraits {
    static_assert(std::is_class_v<A>, "handler arguments are bool, int, float, std::string or a record");
    static constexpr HandlerArgKind kind = HandlerArgKind::Record;
    static const A& get(const HandlerArg& a) {
        const RecordArg* r = std::get_if<RecordArg>(&a);
        if (!r || !r->type || *r->type != typeid(A)) throwRecordArgMismatch(typeid(A).name());
        return *static_cast<const A*>(r->record);
    }
};
template <>
struct HandlerArgTraits<void> {
    static constexpr HandlerArgKind kind = HandlerArgKind::None;
};
template <>
struct HandlerArgTraits<bool> {
    static constexpr HandlerArgKind kind = HandlerArgKind::Bool;
    static bool get(const HandlerArg& a);
};
template <>
struct HandlerArgTraits<int> {
    static constexpr HandlerArgKind kind = HandlerArgKind::Int;
    static int get(const HandlerArg& a);
};
template <>
struct HandlerArgTraits<float> {
    static constexpr HandlerArgKind kind = HandlerArgKind::Float;
    static float get(const HandlerArg& a);
};
template <>
struct HandlerArgTraits<std::string> {
    static constexpr HandlerArgKind kind = HandlerArgKind::String;
    static std::string get(const HandlerArg& a);
};
}  // namespace detail

// Collects the fields of a class or nested record. `Owner` is the type whose describe() runs;
// members of its base classes may be declared too.
template <class Owner>
class FieldBuilder {
public:
    explicit FieldBuilder(FieldList& list) : list_(list) {}

    template <class M, class C>
    FieldBuilder& field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, Owner>, "field must be a member of the described type");
        FieldInfo info{std::string(name), &codecOf<M>(), [member](void* self) -> void* {
                           return &(static_cast<Owner*>(self)->*member);
                       }};
        static_assert(sizeof(member) <= sizeof(info.member));
        std::memcpy(info.member, &member, sizeof(member));
        info.copyValue = [](void* to, const void* from, const FieldInfo& self) {
            M C::*m;
            std::memcpy(&m, self.member, sizeof(m));
            static_cast<Owner*>(to)->*m = static_cast<const Owner*>(from)->*m;
        };
        if (Codec<M>::hasReferences())
            info.remapValue = [](void* object, const CloneMap& map, const FieldInfo& self) {
                M C::*m;
                std::memcpy(&m, self.member, sizeof(m));
                Codec<M>::remap(static_cast<Owner*>(object)->*m, map);
            };
        last_ = info.name;
        list_.add(std::move(info));
        return *this;
    }

    // Attaches tool metadata to the field declared last. Throws std::logic_error when no field
    // has been declared yet.
    FieldBuilder& attribute(FieldAttribute a) {
        FieldInfo* f = last_.empty() ? nullptr : list_.find(last_);
        if (!f) throw std::logic_error("attribute \"" + a.kind + "\" declared before any field");
        f->attributes.push_back(std::move(a));
        return *this;
    }

protected:
    FieldList& list_;
    std::string last_;
};

// The builder handed to a component class's `static void describe(ClassBuilder<T>&)`.
template <class T>
class ClassBuilder : public FieldBuilder<T> {
public:
    explicit ClassBuilder(ClassInfo& info) : FieldBuilder<T>(info.fields), info_(info) {}

    // The class's name in data files ("LOGO", "KONGZHI.M_CharacterMotor").
    ClassBuilder& name(std::string_view n) {
        info_.name = std::string(n);
        return *this;
    }
    // Fields and handlers of the base are inherited.
    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.parent = &classInfoOf<B>();
        return *this;
    }
    template <class M, class C>
    ClassBuilder& field(std::string_view fieldName, M C::*member) {
        FieldBuilder<T>::field(fieldName, member);
        return *this;
    }
    ClassBuilder& attribute(FieldAttribute a) {
        FieldBuilder<T>::attribute(std::move(a));
        return *this;
    }
    // A named handler with no argument or one bool, int, float or string argument.
    template <class C>
    ClassBuilder& handler(std::string_view handlerName, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.handlers.push_back(HandlerInfo{std::string(handlerName), HandlerArgKind::None,
                                             [fn](Component& c, const HandlerArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class A>
    ClassBuilder& handler(std::string_view handlerName, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        info_.handlers.push_back(HandlerInfo{
            std::string(handlerName), detail::HandlerArgTraits<Arg>::kind,
            [fn](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*fn)(detail::HandlerArgTraits<Arg>::get(a)); }});
        return *this;
    }

    // A value shown to tools beside the fields (see ReadingInfo): `getter` returns it by value or
    // by reference, in any type a field may have.
    template <class C, class R>
    ClassBuilder& reading(std::string_view readingName, R (C::*getter)() const) {
        static_assert(std::is_base_of_v<C, T>);
        info_.readings.push_back(ReadingInfo{std::string(readingName), [getter](const Component& c, ValueWriter& w) {
                                                 writeValue<std::remove_cvref_t<R>>((static_cast<const T&>(c).*getter)(), w);
                                             }});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
concept DescribedComponent = std::is_base_of_v<Component, T> && requires(ClassBuilder<T>& b) { T::describe(b); };

// The reflection declaration of component class T, built on first use from T::describe().
template <class T>
const ClassInfo& classInfoOf() {
    static_assert(DescribedComponent<T>, "component classes declare static void describe(ClassBuilder<T>&)");
    static const ClassInfo info = [] {
        ClassInfo i;
        ClassBuilder<T> builder(i);
        T::describe(builder);
        if (i.name.empty()) i.name = typeid(T).name();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        i.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>) i.steps |= kFrameStep;
        if constexpr (!std::is_same_v<decltype(&T::onFixedStep), decltype(&Component::onFixedStep)>)
            i.steps |= kFixedStep;
        if constexpr (!std::is_same_v<decltype(&T::onLateFrame), decltype(&Component::onLateFrame)>)
            i.steps |= kLateStep;
        if (i.parent) i.steps |= i.parent->steps;
        return i;
    }();
    return info;
}

// ---- nested records: plain structs with `static void describe(RecordBuilder<R>&)`
template <class R>
using RecordBuilder = FieldBuilder<R>;

template <class R>
concept DescribedRecord = !std::is_base_of_v<Component, R> && requires(RecordBuilder<R>& b) { R::describe(b); };

template <class R>
const FieldList& recordFieldsOf() {
    static const FieldList list = [] {
        FieldList l;
        RecordBuilder<R> b(l);
        R::describe(b);
        return l;
    }();
    return list;
}

void readRecordFields(void* record, const FieldList& fields, const DataNode& node, ReadContext& ctx);
void remapRecordFields(void* record, const FieldList& fields, const CloneMap& map);
void writeRecordFields(const void* record, const FieldList& fields, ValueWriter& w);

template <class R>
struct Codec<R, std::enable_if_t<DescribedRecord<R>>> {
    static const char* name() { return "record"; }
    static void read(R& v, const DataNode& n, ReadContext& ctx) { readRecordFields(&v, recordFieldsOf<R>(), n, ctx); }
    static void write(const R& v, ValueWriter& w) { writeRecordFields(&v, recordFieldsOf<R>(), w); }
    static const FieldList& fields() { return recordFieldsOf<R>(); }
    static bool hasReferences() { return recordFieldsOf<R>().hasReferences; }
    static void remap(R& v, const CloneMap& map) {
        if (hasReferences()) remapRecordFields(&v, recordFieldsOf<R>(), map);
    }
};

// ---- references to objects and components
void assignObjectRef(Ref<SceneObject>& ref, SceneObject& target);
// Finds the component of `cls` (or a subclass) on the object, or throws DataError.
Component& requireComponent(SceneObject& target, const ClassInfo& cls);
// A reference as data writes it: the object's path from its scene root, or null.
void writeObjectRef(const SceneObject* target, ValueWriter& w);
void writeComponentRef(const Component* target, ValueWriter& w);

template <class T>
struct Codec<Ref<T>> {
    static const char* name() { return "reference"; }
    static void read(Ref<T>& v, const DataNode& n, ReadContext& ctx) {
        if (n.isNull()) {
            v.reset();
            return;
        }
        if (!n.isString()) throwExpected("an object path, \"#id\" or \"prefab:NAME\"", n);
        Ref<T>* dst = &v;
        ctx.deferReference(n.asString(), [dst](SceneObject& target) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                assignObjectRef(*dst, target);
            } else {
                dst->reset(static_cast<T*>(&requireComponent(target, classInfoOf<T>())));
            }
        });
    }
    static void write(const Ref<T>& v, ValueWriter& w) {
        if constexpr (std::is_same_v<T, SceneObject>) writeObjectRef(v.get(), w);
        else writeComponentRef(v.get(), w);
    }
    static constexpr bool hasReferences() { return true; }
    static void remap(Ref<T>& v, const CloneMap& map) {
        if (Tracked* copy = map.find(v.get())) v.reset(static_cast<T*>(copy));
    }
};

}  // namespace shadeon
