/*
 * Gives typed access to a parsed document through an untyped pointer, which is cast back to
 * DataValue here so that other headers need not know that type. The kind tests answer false for an
 * invalid node, and lookups that miss return an invalid node, so a chain of lookups can run on
 * until an accessor of the wrong kind throws DataError. Nodes own nothing and point straight into
 * the document's value array. As a DataError passes outward, prependField() builds its path from
 * the innermost name to the outermost.
 */
#include "core/DataNode.h"

#include <cmath>
#include <string>

#include "core/DataDocument.h"

namespace shadeon {

namespace {
const DataValue& v(const void* p) { return *static_cast<const DataValue*>(p); }

// A value of the wrong kind for an accessor: a fault of the caller, reported as bad data.
[[noreturn]] void wrongKind(const char* what, const DataNode& n) { throwExpected(what, n); }
}  // namespace

bool DataNode::isNull() const { return value_ && v(value_).kind == DataValue::Null; }
bool DataNode::isBool() const { return value_ && v(value_).kind == DataValue::Bool; }
bool DataNode::isNumber() const {
    if (!value_) return false;
    const auto k = v(value_).kind;
    return k == DataValue::Integer || k == DataValue::Unsigned || k == DataValue::Float;
}
bool DataNode::isInteger() const {
    if (!value_) return false;
    const DataValue& x = v(value_);
    switch (x.kind) {
        // A value above INT64_MAX, such as 9223372036854775808, is a number but not an integer
        // here, because asInteger() could not return it.
        case DataValue::Unsigned: return x.whole <= static_cast<uint64_t>(INT64_MAX);
        case DataValue::Integer: return true;
        // The upper bound is strict because 2^63 is itself a double, one past INT64_MAX. NaN fails
        // the comparisons, 3.0 passes and 3.5 does not.
        case DataValue::Float:
            // Whole and within 64 bits (converting a larger value would be undefined).
            return x.number >= -9223372036854775808.0 && x.number < 9223372036854775808.0 &&
                   x.number == std::trunc(x.number);
        default: return false;
    }
}
bool DataNode::isString() const { return value_ && v(value_).kind == DataValue::String; }
bool DataNode::isArray() const { return value_ && v(value_).kind == DataValue::Array; }
bool DataNode::isObject() const { return value_ && v(value_).kind == DataValue::Object; }

bool DataNode::asBool() const {
    if (!isBool()) wrongKind("true or false", *this);
    return v(value_).boolean;
}
double DataNode::asNumber() const {
    // The null test must come before v(), which dereferences the pointer.
    if (!value_) wrongKind("a number", *this);
    const DataValue& x = v(value_);
    switch (x.kind) {
        case DataValue::Integer: return static_cast<double>(x.integer);
        case DataValue::Unsigned: return static_cast<double>(x.whole);
        case DataValue::Float: return x.number;
        default: wrongKind("a number", *this);
    }
}
// Checks the kind but not the range, so call isInteger() first when the value must be exact: a
// Float of 2.7 comes back as 2.
int64_t DataNode::asInteger() const {
    if (!value_) wrongKind("a whole number", *this);
    const DataValue& x = v(value_);
    switch (x.kind) {
        case DataValue::Integer: return x.integer;
        case DataValue::Unsigned: return static_cast<int64_t>(x.whole);
        case DataValue::Float: return static_cast<int64_t>(x.number);
        default: wrongKind("a whole number", *this);
    }
}
std::string DataNode::asString() const {
    if (!isString()) wrongKind("a string", *this);
    return std::string(v(value_).text());
}

// An object counts its members, not the two values each member takes up. Strings, other scalars
// and invalid nodes give 0.
std::size_t DataNode::size() const { return value_ && v(value_).isContainer() ? v(value_).size : 0; }

DataNode DataNode::at(std::size_t index) const {
    if (!isArray() || index >= v(value_).size) return DataNode();
    return DataNode(v(value_).item(index));
}

// find() returns null for a missing name or a value that is not an object, and that null becomes
// an invalid node.
DataNode DataNode::member(std::string_view name) const { return value_ ? DataNode(v(value_).find(name)) : DataNode(); }

// The name passed to the callback is a view of the document's characters, so copy it if it must
// outlive the document.
void DataNode::forEachMember(const std::function<void(std::string_view, DataNode)>& fn) const {
    if (!isObject()) return;
    const DataValue& x = v(value_);
    for (std::size_t i = 0; i < x.size; ++i) fn(x.memberKey(i), DataNode(x.memberValue(i)));
}

std::string DataNode::describe() const { return describeDataValue(static_cast<const DataValue*>(value_)); }

void DataError::prependField(std::string_view segment) {
    // A dot is put in only when the path so far starts with a name. "time", then "[2]", then
    // "points" gives "time", "[2].time" and "points[2].time".
    if (fieldPath_.empty()) fieldPath_ = std::string(segment);
    else if (!fieldPath_.empty() && fieldPath_[0] == '[') fieldPath_ = std::string(segment) + fieldPath_;
    else fieldPath_ = std::string(segment) + "." + fieldPath_;
}

void throwExpected(std::string_view what, const DataNode& got) {
    throw DataError("expected " + std::string(what) + ", got " + got.describe());
}

}  // namespace shadeon
