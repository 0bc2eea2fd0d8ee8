/*
 * Turns nodes of parsed scene data into typed field values and refuses input that does not fit its
 * field. readRecordFields matches the members of a data object to declared fields by name and
 * passes each to that field's codec, which ends in one of the Codec read functions below. An error
 * raised deep inside a value gains the name of each enclosing level as it unwinds, so the message
 * can say where the bad value sits. remapRecordFields walks the same field list after a copy, to
 * re-target the references held in it.
 */
#include "core/FieldCodec.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/ClassBuilder.h"
#include "core/DataDocument.h"
#include "core/SceneObject.h"

namespace shadeon {

// ---- records and references

void readRecordFields(void* record, const FieldList& fields, const DataNode& node, ReadContext& ctx) {
    // The data drives the loop: a field the data does not mention keeps the value it already has,
    // while a name with no matching field is an error. Values are read straight into the record's
    // memory.
    if (!node.isObject()) throwExpected("a record (an object of fields)", node);
    node.forEachMember([&](std::string_view name, DataNode value) {
        const FieldInfo* f = fields.find(name);
        if (!f) {
            DataError e("unknown field");
            e.prependField(name);
            throw e;
        }
        // Stays alive for the whole read, so a codec that defers a reference can take the path
        // from the context. Its destructor cuts the path back, also when the read throws.
        const ReadContext::Within member(ctx, name);
        try {
            f->codec->read(f->address(record), value, ctx);
        } catch (DataError& e) {
            // The name is added on the way out, after the inner levels have added theirs, so the
            // outermost name ends up in front.
            e.prependField(name);
            throw;
        }
    });
}

void remapRecordFields(void* record, const FieldList& fields, const CloneMap& map) {
    // Codecs without references are skipped, so plain numbers and strings cost no call to remap.
    for (const FieldInfo& f : fields.fields)
        if (f.codec->hasReferences()) f.codec->remap(f.address(record), map);
}

void assignObjectRef(Ref<SceneObject>& ref, SceneObject& target) { ref.reset(&target); }

// Gives a component or throws, never null, so callers can bind the result directly. The error
// names both the object's path and the wanted class.
Component& requireComponent(SceneObject& target, const ClassInfo& cls) {
    if (Component* c = target.getComponent(cls)) return *c;
    throw DataError("object \"" + target.path() + "\" has no " + cls.name + " component");
}

// ---- plain values

void Codec<bool>::read(bool& v, const DataNode& n, ReadContext&) {
    if (!n.isBool()) throwExpected("true or false", n);
    v = n.asBool();
}

// Refuses in two stages with different messages: 2.5 or a string is not a whole number, while 300
// for an unsigned char is whole but out of range (0 to 255).
template <class T>
void Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::read(T& v, const DataNode& n,
                                                                                        ReadContext&) {
    const DataValue* value = dataValueOf(n);
    if (!value || !isNumberValue(*value) || std::trunc(numberOf(*value)) != numberOf(*value))
        throwExpected("a whole number", n);
    // Data numbers are read as 64-bit signed values: that bounds unsigned 64-bit fields too.
    constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<T>::min());
    // The comparison is made in uint64_t because the largest unsigned 64-bit value cast straight
    // to int64_t would become -1 and leave an empty range.
    constexpr int64_t hi = static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<T>::max(), INT64_MAX));
    const bool integer = n.isInteger();
    const int64_t x = integer ? n.asInteger() : 0;
    // A whole number that the node does not hold as an integer leaves x at 0, which would pass the
    // range test, so the flag has to be tested as well.
    if (!integer || x < lo || x > hi)
        throw DataError("number " + n.describe() + " out of range (" + std::to_string(lo) + " to " +
                        std::to_string(hi) + ")");
    v = static_cast<T>(x);
}
// The template's body is visible only in this source file, so a field of another integer type
// links only once it is listed here.
template struct Codec<int>;
template struct Codec<unsigned>;
template struct Codec<int64_t>;
template struct Codec<uint64_t>;
template struct Codec<short>;
template struct Codec<unsigned short>;
template struct Codec<char>;
template struct Codec<signed char>;
template struct Codec<unsigned char>;

namespace {
// A number of the data that a float can hold.
float floatOf(const DataNode& n) {
    // The caller must have checked that the node is a number, since the value is dereferenced at
    // once. The range is tested as a double, before the cast: 1e39 is finite there but beyond
    // FLT_MAX.
    const double d = numberOf(*dataValueOf(n));
    if (!std::isfinite(d) || std::abs(d) > FLT_MAX)
        throw DataError("number " + n.describe() + " out of range for a float");
    return static_cast<float>(d);
}
}  // namespace

template <class T>
void Codec<T, std::enable_if_t<std::is_floating_point_v<T>>>::read(T& v, const DataNode& n, ReadContext&) {
    const DataValue* value = dataValueOf(n);
    if (!value || !isNumberValue(*value)) throwExpected("a number", n);
    if constexpr (std::is_same_v<T, float>) v = floatOf(n);
    else v = static_cast<T>(n.asNumber());
}
template struct Codec<float>;
template struct Codec<double>;

// Copies the characters, so the field does not depend on the document staying loaded.
void Codec<std::string>::read(std::string& v, const DataNode& n, ReadContext&) {
    const DataValue* value = dataValueOf(n);
    if (!value || value->kind != DataValue::String) throwExpected("a string", n);
    v.assign(value->text());
}

namespace {
// Needs a list of exactly `count` numbers and room for as many in `out`. A bad item throws after
// earlier ones were stored, so callers read into a local array and build the value only on
// success.
void readFloats(float* out, std::size_t count, const DataNode& n, const char* what) {
    const DataValue* list = dataValueOf(n);
    if (!list || list->kind != DataValue::Array || list->size != count) throwExpected(what, n);
    for (std::size_t i = 0; i < count; ++i) {
        const DataValue* item = list->item(i);
        if (!isNumberValue(*item)) throwExpected(what, n);
        out[i] = floatOf(DataNode(item));
    }
}
}  // namespace

void Codec<Vec2>::read(Vec2& v, const DataNode& n, ReadContext&) {
    float f[2];
    readFloats(f, 2, n, "[x, y]");
    v = Vec2{f[0], f[1]};
}
void Codec<Vec3>::read(Vec3& v, const DataNode& n, ReadContext&) {
    float f[3];
    readFloats(f, 3, n, "[x, y, z]");
    v = Vec3{f[0], f[1], f[2]};
}
void Codec<Vec4>::read(Vec4& v, const DataNode& n, ReadContext&) {
    float f[4];
    readFloats(f, 4, n, "[x, y, z, w]");
    v = Vec4{f[0], f[1], f[2], f[3]};
}
// The length of the list picks the form: three items are Euler angles, everything else goes to the
// four-item path, where readFloats rejects wrong lengths and values that are not lists.
void Codec<Quat>::read(Quat& v, const DataNode& n, ReadContext&) {
    const char* what = "Euler angles [x, y, z] or a quaternion [x, y, z, w]";
    if (n.isArray() && n.size() == 3) {
        float f[3];
        readFloats(f, 3, n, what);
        v = Quat::euler(f[0], f[1], f[2]);
    } else {
        float f[4];
        readFloats(f, 4, n, what);
        Quat q{f[0], f[1], f[2], f[3]};
        // The dot product is the squared length, so 1e-12 means a length of about 1e-6. Below
        // that, normalizing would divide by almost nothing. Other lengths are accepted and scaled:
        // [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (Quat::dot(q, q) < 1e-12f) throw DataError("quaternion of zero length");
        v = q.normalized();
    }
}
// Text must be # with 6 or 8 hex digits; lists hold three or four numbers, which are not clamped
// to 0..1. Both forms take alpha 1 when it is left out.
void Codec<Color>::read(Color& v, const DataNode& n, ReadContext&) {
    const char* what = "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if (n.isString()) {
        std::string s = n.asString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throwExpected(what, n);
        // Reads the two digits at `at` as one byte and scales it to 0..1. In "#FF8000", hex(3)
        // sees "80": 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. The length test above keeps
        // both indexes inside the string.
        auto hex = [&](std::size_t at) {
            int value = 0;
            for (std::size_t i = at; i < at + 2; ++i) {
                char c = s[i];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0) throwExpected(what, n);
                value = value * 16 + d;
            }
            return static_cast<float>(value) / 255.0f;
        };
        v = Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (n.isArray() && n.size() == 3) {
        float f[3];
        readFloats(f, 3, n, what);
        v = Color{f[0], f[1], f[2], 1.0f};
    } else {
        float f[4];
        readFloats(f, 4, n, what);
        v = Color{f[0], f[1], f[2], f[3]};
    }
}
void Codec<Rect>::read(Rect& v, const DataNode& n, ReadContext&) {
    float f[4];
    readFloats(f, 4, n, "[x, y, width, height]");
    v = Rect{f[0], f[1], f[2], f[3]};
}

namespace {
CurveWrap readWrap(const DataNode& n) {
    if (!n.isString()) throwExpected("\"clamp\", \"loop\" or \"pingpong\"", n);
    std::string s = n.asString();
    if (s == "clamp") return CurveWrap::Clamp;
    if (s == "loop") return CurveWrap::Loop;
    if (s == "pingpong") return CurveWrap::PingPong;
    // Relies on throwExpected never returning, as no value is returned after it.
    throwExpected("\"clamp\", \"loop\" or \"pingpong\"", n);
}
// A missing optional number reads as 0, which makes an omitted tangent flat; a missing required
// one is an error.
float keyNumber(const DataNode& n, const char* name, bool required) {
    DataNode v = n.member(name);
    if (!v.valid()) {
        if (required) throw DataError(std::string("key needs \"") + name + "\"");
        return 0;
    }
    // Infinity has to come as text, because floatOf refuses numbers that are not finite.
    if (v.isString() && (v.asString() == "inf" || v.asString() == "-inf"))
        return v.asString() == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    if (!v.isNumber()) throwExpected("a number", v);
    return floatOf(v);
}
}  // namespace

// Accepts a bare list of keys or an object that adds wrap modes. The curve is built aside and
// moved into the field at the end, so a bad key leaves the old curve untouched.
void Codec<Curve>::read(Curve& v, const DataNode& n, ReadContext&) {
    Curve curve;
    DataNode keys = n;
    if (n.isObject()) {
        // Names are checked first, so a misspelt "pre" or "post" is reported instead of silently
        // leaving the default wrap mode.
        n.forEachMember([](std::string_view name, DataNode) {
            if (name != "keys" && name != "pre" && name != "post") {
                DataError e("unknown member of a curve");
                e.prependField(name);
                throw e;
            }
        });
        keys = n.member("keys");
        if (DataNode pre = n.member("pre"); pre.valid()) curve.preWrap = readWrap(pre);
        if (DataNode post = n.member("post"); post.valid()) curve.postWrap = readWrap(post);
    }
    // Also catches an object without "keys", whose lookup gave an invalid node.
    if (!keys.isArray()) throwExpected("a list of curve keys", keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        DataNode k = keys.at(i);
        CurveKey key;
        try {
            if (k.isArray()) {
                if (k.size() != 2 && k.size() != 4) throwExpected("[time, value] or [time, value, in, out]", k);
                // The zeros stand in for tangents a short key leaves out: [0.5, 2] gives time 0.5,
                // value 2 and both tangents 0.
                float f[4] = {0, 0, 0, 0};
                readFloats(f, k.size(), k, "[time, value, in, out]");
                key = CurveKey{f[0], f[1], f[2], f[3]};
            } else if (k.isObject()) {
                k.forEachMember([](std::string_view name, DataNode) {
                    if (name != "time" && name != "value" && name != "in" && name != "out") {
                        DataError e("unknown member of a curve key");
                        e.prependField(name);
                        throw e;
                    }
                });
                key.time = keyNumber(k, "time", true);
                key.value = keyNumber(k, "value", true);
                key.inTangent = keyNumber(k, "in", false);
                key.outTangent = keyNumber(k, "out", false);
            } else {
                throwExpected("a curve key", k);
            }
        } catch (DataError& e) {
            // A bare list reports its keys under the same "keys[i]" name as the object form.
            e.prependField("keys[" + std::to_string(i) + "]");
            throw;
        }
        curve.addKey(key);
    }
    v = std::move(curve);
}

// `count` is the number of names, so with three names the integers 0 to 2 are accepted and 3 is
// out of range. Names must match exactly, case included, and `out` is written only on success.
void readEnumValue(int& out, const DataNode& n, const std::string_view* names, std::size_t count) {
    if (n.isInteger()) {
        int64_t x = n.asInteger();
        if (x < 0 || x >= static_cast<int64_t>(count)) throw DataError("enum value " + std::to_string(x) + " out of range");
        out = static_cast<int>(x);
        return;
    }
    if (n.isString()) {
        std::string s = n.asString();
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == s) {
                out = static_cast<int>(i);
                return;
            }
    }
    // Reached by unknown names and by values of the wrong kind; the message lists every accepted
    // name.
    std::string list;
    for (std::size_t i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(names[i]);
    throwExpected("one of " + list, n);
}

}  // namespace shadeon
