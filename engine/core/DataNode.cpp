#include "core/DataNode.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace shadeon {

using Json = nlohmann::json;
namespace {
const Json& j(const void* p) { return *static_cast<const Json*>(p); }
}  // namespace

bool DataNode::isNull() const { return value_ && j(value_).is_null(); }
bool DataNode::isBool() const { return value_ && j(value_).is_boolean(); }
bool DataNode::isNumber() const { return value_ && j(value_).is_number(); }
bool DataNode::isInteger() const {
    if (!value_) return false;
    const Json& v = j(value_);
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX);
    if (v.is_number_integer()) return true;
    if (v.is_number_float()) {
        // Whole and within 64 bits (converting a larger value would be undefined).
        const double d = v.get<double>();
        return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == std::trunc(d);
    }
    return false;
}
bool DataNode::isString() const { return value_ && j(value_).is_string(); }
bool DataNode::isArray() const { return value_ && j(value_).is_array(); }
bool DataNode::isObject() const { return value_ && j(value_).is_object(); }

bool DataNode::asBool() const { return j(value_).get<bool>(); }
double DataNode::asNumber() const { return j(value_).get<double>(); }
int64_t DataNode::asInteger() const {
    const Json& v = j(value_);
    return v.is_number_float() ? static_cast<int64_t>(v.get<double>()) : v.get<int64_t>();
}
std::string DataNode::asString() const { return j(value_).get<std::string>(); }

std::size_t DataNode::size() const {
    if (!value_) return 0;
    const Json& v = j(value_);
    return v.is_array() || v.is_object() ? v.size() : 0;
}

DataNode DataNode::at(std::size_t index) const { return DataNode(&j(value_)[index]); }

DataNode DataNode::member(std::string_view name) const {
    if (!isObject()) return DataNode();
    const Json& v = j(value_);
    auto it = v.find(name);
    return it == v.end() ? DataNode() : DataNode(&*it);
}

void DataNode::forEachMember(const std::function<void(std::string_view, DataNode)>& fn) const {
    if (!isObject()) return;
    for (auto it = j(value_).begin(); it != j(value_).end(); ++it) fn(it.key(), DataNode(&it.value()));
}

std::string DataNode::describe() const {
    if (!value_) return "nothing";
    std::string text = j(value_).dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

void DataError::prependField(std::string_view segment) {
    if (fieldPath_.empty()) fieldPath_ = std::string(segment);
    else if (!fieldPath_.empty() && fieldPath_[0] == '[') fieldPath_ = std::string(segment) + fieldPath_;
    else fieldPath_ = std::string(segment) + "." + fieldPath_;
}

void throwExpected(std::string_view what, const DataNode& got) {
    throw DataError("expected " + std::string(what) + ", got " + got.describe());
}

}  // namespace shadeon
