#pragma once
#include <string>

#include "core/FieldCodec.h"

namespace shadeon {

// The value kind of an animator parameter.
enum class AnimatorParameterKind { Bool, Float, Int };

}  // namespace shadeon

SHADEON_ENUM(shadeon::AnimatorParameterKind, "bool", "float", "int");

namespace shadeon {

// One declared parameter: written in data as {"name": "run", "kind": "bool", "default": false}.
// `default` is optional (false / 0) and must fit the kind: a bool for "bool", a number for
// "float", a whole number for "int".
struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    // The starting value; bools are 0 or 1, ints are whole.
    double defaultValue = 0;
};

template <>
struct Codec<AnimatorParameter> : PlainCodec {
    static const char* name() { return "animator parameter"; }
    static void read(AnimatorParameter& v, const DataNode& n, ReadContext&);
    static void write(const AnimatorParameter& v, ValueWriter& w);
};

// A parameter's current value, as tools show it: {"name": "run", "kind": "bool", "value": true}.
struct AnimatorParameterValue {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    double value = 0;  // bools 0 / 1, ints whole
};

template <>
struct Codec<AnimatorParameterValue> : PlainCodec {
    static const char* name() { return "animator parameter value"; }
    static void write(const AnimatorParameterValue& v, ValueWriter& w);
};

}  // namespace shadeon
