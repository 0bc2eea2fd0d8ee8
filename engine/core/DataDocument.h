#pragma once
// The parsed form of one data file (scene, prefab): every value in one flat array and every
// string in a few character blocks, so a document is built in one pass and freed at once.
// DataNode is a view of one of its values. Engine-internal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataNode.h"

namespace shadeon {

// One value of a document. The items of an array, and the members of an object (each a key
// followed by its value, sorted by key), lie together before the container that holds them.
struct DataValue {
    enum Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Key, Array, Object };

    union {
        bool boolean;
        int64_t integer;  // Integer (the parser uses it for negative whole numbers)
        uint64_t whole;   // Unsigned
        double number;    // Float
        const char* chars;  // String, Key
        int64_t items = 0;  // Array, Object: offset from this value to its first item
    };
    uint32_t size = 0;  // String, Key: bytes; Array: items; Object: members
    Kind kind = Null;
    uint8_t unused[3] = {};  // spelled out, so a value copies as two whole words

    bool isContainer() const { return kind == Array || kind == Object; }
    std::string_view text() const { return {chars, size}; }
    const DataValue* item(std::size_t index) const { return this + items + static_cast<std::ptrdiff_t>(index); }
    std::string_view memberKey(std::size_t index) const { return item(2 * index)->text(); }
    const DataValue* memberValue(std::size_t index) const { return item(2 * index + 1); }
    // The member's value, or null when there is no such member (or this is not an object).
    const DataValue* find(std::string_view key) const;
};
static_assert(sizeof(DataValue) == 16);

// How deeply lists and objects may nest in a data file: far beyond what a scene needs (an object
// and its children list are two levels), and shallow enough that every reader of the document
// can walk it recursively.
inline constexpr std::size_t kMaxDataDepth = 256;

// A data file's text that is not valid JSON, or repeats a key within one object.
class DataSyntaxError : public std::runtime_error {
public:
    explicit DataSyntaxError(const std::string& what) : std::runtime_error(what) {}
};

class DataDocument {
public:
    // Parses JSON text. Throws DataSyntaxError ("not valid JSON: ...", "PATH: duplicate key "k"" or
    // "lists and objects nested deeper than ..."), each naming where in the document it stopped;
    // a number too large for a double is refused with the parser's own range error.
    static std::shared_ptr<const DataDocument> parse(std::string_view text);

    DataNode root() const { return DataNode(&values_[root_]); }
    std::size_t valueCount() const { return count_; }

    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;
    ~DataDocument();

private:
    friend class DataDocumentBuilder;
    DataDocument() = default;

    std::unique_ptr<DataValue[]> values_;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;  // string characters; blocks never move
    std::size_t root_ = 0;
};

// The value a node views (null for an invalid node).
inline const DataValue* dataValueOf(const DataNode& node) { return static_cast<const DataValue*>(node.raw()); }

inline bool isNumberValue(const DataValue& v) {
    return v.kind == DataValue::Integer || v.kind == DataValue::Unsigned || v.kind == DataValue::Float;
}
// A number value as a double (as DataNode::asNumber).
inline double numberOf(const DataValue& v) {
    return v.kind == DataValue::Integer    ? static_cast<double>(v.integer)
           : v.kind == DataValue::Unsigned ? static_cast<double>(v.whole)
                                           : v.number;
}

// The same rendering as DataNode::describe: the value as JSON text, cut to 60 characters.
std::string describeDataValue(const DataValue* value);

}  // namespace shadeon
