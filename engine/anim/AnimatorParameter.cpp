/*
 * Converts animator parameters to and from data records. Both writers share writeParameter and
 * differ only in the key that holds the value. Reading is strict: an unknown field, a missing name
 * or a default that does not fit the kind throws a DataError carrying the field's name. The result
 * is built in a local and moved out last, so a failed read leaves the caller's parameter as it
 * was.
 */
#include "anim/AnimatorParameter.h"

#include <cmath>
#include <limits>

namespace shadeon {

namespace {

[[noreturn]] void fail(std::string_view field, std::string problem) {
    DataError e(std::move(problem));
    e.prependField(field);
    throw e;
}

// {"name", "kind", KEY} with the value in its kind's shape.
void writeParameter(ValueWriter& w, const std::string& name, AnimatorParameterKind kind, const char* key, double value) {
    w.beginRecord();
    w.key("name");
    w.string(name);
    w.key("kind");
    Codec<AnimatorParameterKind>::write(kind, w);
    w.key(key);
    // The value arrives as a double whatever its kind, so the kind picks the written type: 1
    // becomes true for Bool and a whole 1 for Int.
    switch (kind) {
        case AnimatorParameterKind::Bool: w.boolean(value != 0); break;
        case AnimatorParameterKind::Int: w.integer(static_cast<int64_t>(value)); break;
        case AnimatorParameterKind::Float: w.number(value); break;
    }
    w.endRecord();
}

}  // namespace

void Codec<AnimatorParameter>::write(const AnimatorParameter& v, ValueWriter& w) {
    writeParameter(w, v.name, v.kind, "default", v.defaultValue);
}

void Codec<AnimatorParameterValue>::write(const AnimatorParameterValue& v, ValueWriter& w) {
    writeParameter(w, v.name, v.kind, "value", v.value);
}

void Codec<AnimatorParameter>::read(AnimatorParameter& v, const DataNode& n, ReadContext& ctx) {
    if (!n.isObject()) throwExpected("a parameter record {name, kind, default}", n);
    AnimatorParameter out;
    // Held back until the loop is done, because "kind" may come after "default" in the record and
    // decides how it is checked.
    DataNode defaultNode;
    bool named = false;
    n.forEachMember([&](std::string_view key, DataNode value) {
        if (key == "name") {
            if (!value.isString() || value.asString().empty()) fail(key, "expected a parameter name, got " + value.describe());
            out.name = value.asString();
            named = true;
        } else if (key == "kind") {
            try {
                Codec<AnimatorParameterKind>::read(out.kind, value, ctx);
            } catch (DataError& e) {
                // Caught by reference and rethrown with a bare throw, so the added field name
                // stays on the original error.
                e.prependField(key);
                throw;
            }
        } else if (key == "default") {
            defaultNode = value;
        } else {
            fail(key, "unknown field");
        }
    });
    if (!named) fail("name", "missing");
    // Without a default the parameter keeps the value that AnimatorParameter starts with.
    if (defaultNode.valid()) {
        switch (out.kind) {
            case AnimatorParameterKind::Bool:
                if (!defaultNode.isBool()) fail("default", "expected true or false, got " + defaultNode.describe());
                out.defaultValue = defaultNode.asBool() ? 1 : 0;
                break;
            case AnimatorParameterKind::Float:
                if (!defaultNode.isNumber()) fail("default", "expected a number, got " + defaultNode.describe());
                out.defaultValue = static_cast<float>(defaultNode.asNumber());
                break;
            case AnimatorParameterKind::Int: {
                // 3000000000 is whole but above the int maximum of 2147483647, so it is refused
                // with the same message as a fraction.
                const bool fits = defaultNode.isInteger() &&
                                  defaultNode.asInteger() >= std::numeric_limits<int>::min() &&
                                  defaultNode.asInteger() <= std::numeric_limits<int>::max();
                if (!fits) fail("default", "expected a whole number, got " + defaultNode.describe());
                out.defaultValue = static_cast<double>(defaultNode.asInteger());
                break;
            }
        }
    }
    v = std::move(out);
}

}  // namespace shadeon
