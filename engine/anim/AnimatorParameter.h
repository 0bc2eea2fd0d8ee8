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
};

}  // namespace shadeon
