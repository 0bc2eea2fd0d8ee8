#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace shadeon {

// A read-only view of one value of a parsed data file (scene, prefab); valid while the loader
// keeps the file's document. Keeps the parser's types out of the headers that scripts include.
// An invalid node stands for a missing member; an object's members are visited in the byte
// order of their names.
class DataNode {
public:
    DataNode() = default;
    explicit DataNode(const void* value) : value_(value) {}

    bool valid() const { return value_ != nullptr; }
    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    // A whole number that fits 64 bits signed (asInteger() is exact for it).
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool asBool() const;
    double asNumber() const;
    int64_t asInteger() const;
    std::string asString() const;

    std::size_t size() const;
    DataNode at(std::size_t index) const;
    DataNode member(std::string_view name) const;
    void forEachMember(const std::function<void(std::string_view, DataNode)>& fn) const;

    // A short rendering of the value for error messages, e.g. `"abc"` or `[1,2,3]`.
    std::string describe() const;
    const void* raw() const { return value_; }

private:
    const void* value_ = nullptr;
};

// A problem with one value of a data file. The field path grows as the error travels out of
// nested records and lists ("points[2].time"); the loader adds the file and object.
class DataError : public std::runtime_error {
public:
    explicit DataError(std::string problem) : std::runtime_error(problem), problem_(std::move(problem)) {}

    // Prepends a member name ("points") or an index ("[2]").
    void prependField(std::string_view segment);
    const std::string& fieldPath() const { return fieldPath_; }
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
    std::string fieldPath_;
};

// Throws "expected WHAT, got VALUE".
[[noreturn]] void throwExpected(std::string_view what, const DataNode& got);

}  // namespace shadeon
