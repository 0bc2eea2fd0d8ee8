#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/CloneMap.h"
#include "core/DataNode.h"
#include "core/ValueWriter.h"
#include "math/Color.h"
#include "math/Curve.h"
#include "math/Quat.h"
#include "math/Rect.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace shadeon {

class SceneObject;
class World;
struct FieldList;

// What a field reader needs from the loader: references are resolved after the whole subtree
// exists, so readers hand them over as text with the code that stores the result.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // `text` is an object path, "#id" or "prefab:NAME"; `assign` receives the object found
    // (never null) and may throw DataError when the object does not fit.
    virtual void deferReference(std::string text, std::function<void(SceneObject&)> assign) = 0;
    // The world the values are read for, so readers of assets can reach its services and content
    // root; null when values are read without one.
    virtual World* world() const { return nullptr; }

    // Where below the field the value being read sits ("[2].marker"), so that messages about a
    // deferred reference can name it. Lists and records extend it while they read an item.
    const std::string& subPath() const { return subPath_; }

    class Within {
    public:
        Within(ReadContext& ctx, std::string_view segment) : ctx_(ctx), size_(ctx.subPath_.size()) {
            if (size_ > 0 && !segment.empty() && segment.front() != '[') ctx.subPath_ += '.';
            ctx.subPath_ += segment;
        }
        ~Within() { ctx_.subPath_.resize(size_); }
        Within(const Within&) = delete;
        Within& operator=(const Within&) = delete;

    private:
        ReadContext& ctx_;
        std::size_t size_;
    };

private:
    std::string subPath_;
};

// Reading, writing, copying and re-targeting one field type. Codec<T> is specialised per
// supported type; a field of an unsupported type fails to compile. Copying is plain assignment.
// `write` (optional) gives the value in the shape data writes it; a type without it is written
// as its type name (ValueWriter::opaque).
template <class T, class Enable = void>
struct Codec;

template <class T>
void writeValue(const T& v, ValueWriter& w) {
    if constexpr (requires { Codec<T>::write(v, w); }) Codec<T>::write(v, w);
    else w.opaque(Codec<T>::name());
}

// Type-erased access to a Codec, stored in field declarations.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual const char* typeName() const = 0;
    virtual void read(void* value, const DataNode& node, ReadContext& ctx) const = 0;
    virtual void copy(void* dst, const void* src) const = 0;
    virtual bool hasReferences() const = 0;
    virtual void remap(void* value, const CloneMap& map) const = 0;
    virtual void write(const void* value, ValueWriter& out) const = 0;

    // Looking inside a value (tools that name a part of a field, "motor.grounded"): the fields
    // of a record type, or the items of a list type; null / 0 for other types.
    virtual const FieldList* recordFields() const { return nullptr; }
    virtual const FieldCodec* itemCodec() const { return nullptr; }
    virtual std::size_t itemCount(const void*) const { return 0; }
    virtual const void* item(const void*, std::size_t) const { return nullptr; }
};

template <class T>
const FieldCodec& codecOf();

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {
    using Item = T;
};

template <class T>
class FieldCodecOf final : public FieldCodec {
public:
    const char* typeName() const override { return Codec<T>::name(); }
    void read(void* value, const DataNode& node, ReadContext& ctx) const override {
        Codec<T>::read(*static_cast<T*>(value), node, ctx);
    }
    void copy(void* dst, const void* src) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
    bool hasReferences() const override { return Codec<T>::hasReferences(); }
    void remap(void* value, const CloneMap& map) const override {
        Codec<T>::remap(*static_cast<T*>(value), map);
    }
    void write(const void* value, ValueWriter& out) const override { writeValue(*static_cast<const T*>(value), out); }
    const FieldList* recordFields() const override {
        if constexpr (requires { Codec<T>::fields(); }) return &Codec<T>::fields();
        else return nullptr;
    }
    // Lists of bools keep no addressable items.
    static constexpr bool kAddressableList = IsList<T>::value && !std::is_same_v<T, std::vector<bool>>;
    const FieldCodec* itemCodec() const override {
        if constexpr (kAddressableList) return &codecOf<typename IsList<T>::Item>();
        else return nullptr;
    }
    std::size_t itemCount(const void* value) const override {
        if constexpr (kAddressableList) return static_cast<const T*>(value)->size();
        else return 0;
    }
    const void* item(const void* value, std::size_t i) const override {
        if constexpr (kAddressableList) return &(*static_cast<const T*>(value))[i];
        else return nullptr;
    }
};

template <class T>
const FieldCodec& codecOf() {
    static const FieldCodecOf<T> codec;
    return codec;
}

// Base for codecs of plain values that hold no references.
struct PlainCodec {
    static constexpr bool hasReferences() { return false; }
    template <class T>
    static void remap(T&, const CloneMap&) {}
};

template <>
struct Codec<bool> : PlainCodec {
    static const char* name() { return "bool"; }
    static void read(bool& v, const DataNode& n, ReadContext&);
    static void write(bool v, ValueWriter& w) { w.boolean(v); }
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec {
    static const char* name() { return "int"; }
    static void read(T& v, const DataNode& n, ReadContext&);
    static void write(T v, ValueWriter& w) { w.integer(static_cast<int64_t>(v)); }
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec {
    static const char* name() { return "float"; }
    static void read(T& v, const DataNode& n, ReadContext&);
    static void write(T v, ValueWriter& w) { w.number(static_cast<double>(v)); }
};
template <>
struct Codec<std::string> : PlainCodec {
    static const char* name() { return "string"; }
    static void read(std::string& v, const DataNode& n, ReadContext&);
    static void write(const std::string& v, ValueWriter& w);
};
template <>
struct Codec<Vec2> : PlainCodec {
    static const char* name() { return "vector2"; }
    static void read(Vec2& v, const DataNode& n, ReadContext&);
    static void write(const Vec2& v, ValueWriter& w);
};
template <>
struct Codec<Vec3> : PlainCodec {
    static const char* name() { return "vector3"; }
    static void read(Vec3& v, const DataNode& n, ReadContext&);
    static void write(const Vec3& v, ValueWriter& w);
};
template <>
struct Codec<Vec4> : PlainCodec {
    static const char* name() { return "vector4"; }
    static void read(Vec4& v, const DataNode& n, ReadContext&);
    static void write(const Vec4& v, ValueWriter& w);
};
// A rotation is written as Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w].
template <>
struct Codec<Quat> : PlainCodec {
    static const char* name() { return "rotation"; }
    static void read(Quat& v, const DataNode& n, ReadContext&);
    static void write(const Quat& v, ValueWriter& w);
};
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> : PlainCodec {
    static const char* name() { return "color"; }
    static void read(Color& v, const DataNode& n, ReadContext&);
    static void write(const Color& v, ValueWriter& w);
};
// [x, y, width, height].
template <>
struct Codec<Rect> : PlainCodec {
    static const char* name() { return "rect"; }
    static void read(Rect& v, const DataNode& n, ReadContext&);
    static void write(const Rect& v, ValueWriter& w);
};
// {"keys": [[time, value, inTangent, outTangent], ...], "pre": "clamp", "post": "loop"}
// or just the list of keys; a key may also be {"time":..,"value":..,"in":..,"out":..}.
template <>
struct Codec<Curve> : PlainCodec {
    static const char* name() { return "curve"; }
    static void read(Curve& v, const DataNode& n, ReadContext&);
    static void write(const Curve& v, ValueWriter& w);
};

// Enumerations declare their value names once with SHADEON_ENUM; data writes the name (or the
// number). Values must run 0, 1, 2, ... in the order of the names.
template <class E>
struct EnumNames;

#define SHADEON_ENUM(EnumType, ...)                                                    \
    template <>                                                                        \
    struct shadeon::EnumNames<EnumType> {                                              \
        static constexpr std::string_view names[] = {__VA_ARGS__};                     \
        static constexpr const char* typeName = #EnumType;                             \
    }
// The same for an enumeration declared in namespace `Scope`, written outside every namespace;
// the data names it without the scope.
#define SHADEON_ENUM_IN(Scope, EnumType, ...)                                          \
    template <>                                                                        \
    struct shadeon::EnumNames<Scope::EnumType> {                                       \
        static constexpr std::string_view names[] = {__VA_ARGS__};                     \
        static constexpr const char* typeName = #EnumType;                             \
    }

void readEnumValue(int& out, const DataNode& n, const std::string_view* names, std::size_t count);

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCodec {
    static const char* name() { return EnumNames<E>::typeName; }
    static void read(E& v, const DataNode& n, ReadContext&) {
        int value = 0;
        readEnumValue(value, n, EnumNames<E>::names, std::size(EnumNames<E>::names));
        v = static_cast<E>(value);
    }
    static void write(E v, ValueWriter& w) {
        const auto i = static_cast<std::size_t>(v);
        if (i < std::size(EnumNames<E>::names)) w.string(EnumNames<E>::names[i]);
        else w.integer(static_cast<int64_t>(v));
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static const char* name() { return "list"; }
    static void read(std::vector<T>& v, const DataNode& n, ReadContext& ctx) {
        if (!n.isArray()) throwExpected("a list", n);
        // Sized up front and moved as a whole, so element addresses handed to deferred
        // references stay valid.
        std::vector<T> result(n.size());
        for (std::size_t i = 0; i < n.size(); ++i) {
            const ReadContext::Within at(ctx, "[" + std::to_string(i) + "]");
            try {
                if constexpr (std::is_same_v<T, bool>) {
                    bool item = false;
                    Codec<bool>::read(item, n.at(i), ctx);
                    result[i] = item;
                } else {
                    Codec<T>::read(result[i], n.at(i), ctx);
                }
            } catch (DataError& e) {
                e.prependField("[" + std::to_string(i) + "]");
                throw;
            }
        }
        v = std::move(result);
    }
    static void write(const std::vector<T>& v, ValueWriter& w) {
        w.beginList();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) w.boolean(v[i]);
            else writeValue<T>(v[i], w);
        }
        w.endList();
    }
    static bool hasReferences() { return Codec<T>::hasReferences(); }
    static void remap(std::vector<T>& v, const CloneMap& map) {
        if constexpr (!std::is_same_v<T, bool>) {  // bools hold no references (and no addressable items)
            if (!hasReferences()) return;
            for (auto& item : v) Codec<T>::remap(item, map);
        }
    }
};

}  // namespace shadeon
