// Writing field values in the shapes scene data reads them (see FieldCodec.h).
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/SceneObject.h"

namespace shadeon {

namespace {
// The list's length matters to the readers, which check it exactly, so callers pass one number per
// component.
void numbers(ValueWriter& w, std::initializer_list<float> values) {
    w.beginList();
    for (float v : values) w.number(v);
    w.endList();
}

const char* wrapName(CurveWrap wrap) {
    // There is no default case, so compilers can warn when a new wrap mode is not handled. A value
    // outside the enumeration is written as "clamp".
    switch (wrap) {
        case CurveWrap::Loop: return "loop";
        case CurveWrap::PingPong: return "pingpong";
        case CurveWrap::Clamp: break;
    }
    return "clamp";
}

// Data writes an infinite tangent (a step) as "inf" / "-inf".
void tangent(ValueWriter& w, float v) {
    if (std::isinf(v)) w.string(v > 0 ? "inf" : "-inf");
    else w.number(v);
}
}  // namespace

void Codec<std::string>::write(const std::string& v, ValueWriter& w) { w.string(v); }
void Codec<Vec2>::write(const Vec2& v, ValueWriter& w) { numbers(w, {v.x, v.y}); }
void Codec<Vec3>::write(const Vec3& v, ValueWriter& w) { numbers(w, {v.x, v.y, v.z}); }
void Codec<Vec4>::write(const Vec4& v, ValueWriter& w) { numbers(w, {v.x, v.y, v.z, v.w}); }

// As Euler angles in degrees, each in [0, 360).
void Codec<Quat>::write(const Quat& v, ValueWriter& w) {
    // Three numbers, not four: the reader tells Euler angles from a quaternion by the length of
    // the list.
    const Vec3 e = v.toEuler();
    numbers(w, {e.x, e.y, e.z});
}

// Alpha is written even when it is 1. Plain numbers keep values that the hex form would round to
// steps of 1/255 or could not hold above 1.
void Codec<Color>::write(const Color& v, ValueWriter& w) { numbers(w, {v.r, v.g, v.b, v.a}); }
void Codec<Rect>::write(const Rect& v, ValueWriter& w) { numbers(w, {v.x, v.y, v.width, v.height}); }

// Uses the object form with both wrap modes and four items per key, even where the short forms
// would do.
void Codec<Curve>::write(const Curve& v, ValueWriter& w) {
    w.beginRecord();
    w.key("keys");
    w.beginList();
    for (const CurveKey& k : v.keys) {
        w.beginList();
        w.number(k.time);
        w.number(k.value);
        tangent(w, k.inTangent);
        tangent(w, k.outTangent);
        w.endList();
    }
    w.endList();
    w.key("pre");
    w.string(wrapName(v.preWrap));
    w.key("post");
    w.string(wrapName(v.postWrap));
    w.endRecord();
}

void writeRecordFields(const void* record, const FieldList& fields, ValueWriter& w) {
    w.beginRecord();
    for (const FieldInfo& f : fields.fields) {
        w.key(f.name);
        // address() takes a mutable pointer, hence the cast; the codec receives the value as const
        // and the record is not changed.
        f.codec->write(f.address(const_cast<void*>(record)), w);
    }
    w.endRecord();
}

void writeObjectRef(const SceneObject* target, ValueWriter& w) {
    if (target) w.string(target->path());
    else w.null();
}

// Stores the path of the owning object, not the component's class, so whoever reads it must know
// the class from the field, as requireComponent does. An empty reference becomes null.
void writeComponentRef(const Component* target, ValueWriter& w) {
    if (target) w.string(target->object().path());
    else w.null();
}

}  // namespace shadeon
