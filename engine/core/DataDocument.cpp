#include "core/DataDocument.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "core/Utf8.h"

namespace shadeon {

using Json = nlohmann::json;

const DataValue* DataValue::find(std::string_view key) const {
    if (kind != Object) return nullptr;
    // Members are sorted by key.
    std::size_t lo = 0, hi = size;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int c = memberKey(mid).compare(key);
        if (c == 0) return memberValue(mid);
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return nullptr;
}

DataDocument::~DataDocument() = default;

namespace {

// Byte-wise order of keys, as std::string compares them; most keys differ in the first byte.
inline bool keyLess(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}
inline bool keyEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), a.size()) == 0));
}

// A growing array of values without initialisation of the unused part.
class ValueBuffer {
public:
    explicit ValueBuffer(std::size_t capacity) : data_(std::make_unique_for_overwrite<DataValue[]>(capacity)), capacity_(capacity) {}
    std::size_t size() const { return size_; }
    DataValue& operator[](std::size_t i) { return data_[i]; }
    const DataValue& operator[](std::size_t i) const { return data_[i]; }
    // The next value, not yet set. Values are written in place: copying one that was just
    // put together in pieces would stall on reading back the parts.
    [[gnu::always_inline]] DataValue& append() {
        if (size_ == capacity_) [[unlikely]] grow();
        return data_[size_++];
    }
    void shrink(std::size_t size) { size_ = size; }
    std::unique_ptr<DataValue[]> release() { return std::move(data_); }

private:
    [[gnu::noinline]] void grow() {
        auto bigger = std::make_unique_for_overwrite<DataValue[]>(capacity_ * 2);
        std::memcpy(static_cast<void*>(bigger.get()), data_.get(), size_ * sizeof(DataValue));
        data_ = std::move(bigger);
        capacity_ *= 2;
    }
    std::unique_ptr<DataValue[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_;
};

}  // namespace

// Receives the parser's events and lays the values out: the values of containers still open
// wait on a stack; when a container closes, its items move to the document in one piece
// (an object's members sorted by key) and the container itself joins the stack.
class DataDocumentBuilder {
public:
    explicit DataDocumentBuilder(std::size_t textSize) : out_(textSize / 4 + 16), open_(256) {}

    bool null() {
        open(DataValue::Null).integer = 0;
        return true;
    }
    bool boolean(bool b) {
        open(DataValue::Bool).boolean = b;
        return true;
    }
    bool number_integer(Json::number_integer_t n) {
        open(DataValue::Integer).integer = n;
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t n) {
        open(DataValue::Unsigned).whole = n;
        return true;
    }
    bool number_float(Json::number_float_t n, const std::string&) {
        open(DataValue::Float).number = n;
        return true;
    }
    bool string(std::string& s) {
        text(open(DataValue::String), s);
        return true;
    }
    bool binary(Json::binary_t&) { return true; }  // not produced by JSON text

    bool start_object(std::size_t) {
        enter(false);
        return true;
    }
    bool key(std::string& k) {
        Level& level = levels_.back();
        if (level.keys) {
            if (level.keys->count(std::string_view(k))) duplicate(k);
        } else {
            for (std::size_t i = level.start; i < open_.size(); i += 2)
                if (keyEqual(open_[i].text(), k)) duplicate(k);
        }
        const DataValue& v = text(open(DataValue::Key), k);
        if (level.keys) {
            level.keys->insert(v.text());
        } else if ((open_.size() - level.start + 1) / 2 >= kKeySetFrom) {
            // A large object: its keys are looked up in a set from here on.
            level.keys = std::make_unique<std::unordered_set<std::string_view>>();
            for (std::size_t i = level.start; i < open_.size(); i += 2) level.keys->insert(open_[i].text());
        }
        return true;
    }
    bool end_object() {
        const std::size_t start = levels_.back().start;
        const std::size_t members = (open_.size() - start) / 2;
        const uint32_t size = count(members);
        const std::size_t first = out_.size();
        // The stack positions of the keys, sorted by key.
        uint32_t few[kFewMembers];
        if (members > kFewMembers) order_.resize(members);
        uint32_t* order = members > kFewMembers ? order_.data() : few;
        for (std::size_t i = 0; i < members; ++i) order[i] = static_cast<uint32_t>(start + 2 * i);
        auto less = [this](uint32_t a, uint32_t b) { return keyLess(open_[a].text(), open_[b].text()); };
        if (members <= kFewMembers) {
            for (std::size_t i = 1; i < members; ++i) {
                const uint32_t at = order[i];
                std::size_t j = i;
                for (; j > 0 && less(at, order[j - 1]); --j) order[j] = order[j - 1];
                order[j] = at;
            }
        } else {
            std::sort(order, order + members, less);
        }
        for (std::size_t i = 0; i < members; ++i) {
            emit(open_[order[i]]);
            emit(open_[order[i] + 1]);
        }
        return close(start, DataValue::Object, size, first);
    }
    bool start_array(std::size_t) {
        enter(true);
        return true;
    }
    bool end_array() {
        const std::size_t start = levels_.back().start;
        const uint32_t size = count(open_.size() - start);
        const std::size_t first = out_.size();
        for (std::size_t i = start; i < open_.size(); ++i) emit(open_[i]);
        return close(start, DataValue::Array, size, first);
    }

    // The parser's message (with its line and column) and where in the document it stopped;
    // bytes that are not UTF-8 are quoted as \xHH, so the message itself stays valid text.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        std::string what = e.what();
        if (const std::size_t close = what.find("] "); !what.empty() && what[0] == '[' && close != std::string::npos)
            what.erase(0, close + 2);
        const std::string at = path();
        throw DataSyntaxError("not valid JSON" + (at.empty() ? std::string() : " at " + at) + ": " +
                              escapeInvalidUtf8(what));
    }

    void finish(DataDocument& doc) {
        if (open_.size() != 1) throw DataSyntaxError("not valid JSON: incomplete document");
        const DataValue root = open_[0];
        emit(root);
        doc.root_ = out_.size() - 1;
        doc.count_ = out_.size();
        doc.values_ = out_.release();
        doc.blocks_ = std::move(blocks_);
    }

private:
    // From this many members on, an object's keys are checked against a set.
    static constexpr std::size_t kKeySetFrom = 16;
    // Objects up to this size are sorted in place by insertion.
    static constexpr std::size_t kFewMembers = 16;
    static constexpr std::size_t kBlockSize = 64 * 1024;

    struct Level {
        std::size_t start;  // where its values begin on the stack
        std::unique_ptr<std::unordered_set<std::string_view>> keys;
        bool array;
    };

    void enter(bool array) {
        if (levels_.size() >= kMaxDataDepth)
            throw DataSyntaxError("lists and objects nested deeper than " + std::to_string(kMaxDataDepth) +
                                  " levels at " + path());
        levels_.push_back({open_.size(), nullptr, array});
    }

    // Where the parser is, as keys and list positions from the root: "objects[2].children[0]".
    // Each open object holds its finished members and, when its current value is open, that
    // value's key last. A deep path keeps its first and last steps.
    std::string path() const {
        std::vector<std::string> steps;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const std::size_t end = i + 1 < levels_.size() ? levels_[i + 1].start : open_.size();
            const std::size_t held = end - levels_[i].start;
            if (levels_[i].array)
                steps.push_back("[" + std::to_string(held) + "]");
            else if (held % 2 == 1)
                steps.push_back((steps.empty() ? "" : ".") + escapeInvalidUtf8(utf8Prefix(open_[end - 1].text(), 40)));
        }
        constexpr std::size_t kHead = 4, kTail = 6;
        std::string out;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps.size() > kHead + kTail && i == kHead) {
                out += " ... ";
                i = steps.size() - kTail;
            }
            out += steps[i];
        }
        return out;
    }

    [[noreturn]] void duplicate(const std::string& k) const {
        const std::string at = path();
        throw DataSyntaxError((at.empty() ? std::string() : at + ": ") + "duplicate key \"" + escapeInvalidUtf8(k) + "\"");
    }

    static uint32_t count(std::size_t n) {
        if (n > UINT32_MAX) throw DataSyntaxError("not valid JSON: a list or object is too large");
        return static_cast<uint32_t>(n);
    }

    // A new value on the stack of open containers; the caller sets its content.
    [[gnu::always_inline]] DataValue& open(DataValue::Kind kind) {
        DataValue& v = open_.append();
        v.kind = kind;
        v.size = 0;
        return v;
    }

    // Moves a finished value to the document; a container's item index (into the document)
    // becomes an offset from the container.
    [[gnu::always_inline]] void emit(const DataValue& v) {
        const std::size_t at = out_.size();
        DataValue& slot = out_.append();
        slot = v;
        if (v.isContainer()) slot.items = v.items - static_cast<int64_t>(at);
    }

    bool close(std::size_t start, DataValue::Kind kind, uint32_t size, std::size_t first) {
        open_.shrink(start);
        levels_.pop_back();
        DataValue& v = open(kind);
        v.size = size;
        v.items = static_cast<int64_t>(first);
        return true;
    }

    DataValue& text(DataValue& v, const std::string& s) {
        v.size = count(s.size());
        v.chars = store(s);
        return v;
    }

    const char* store(const std::string& s) {
        if (s.empty()) return "";
        if (s.size() > free_) {
            const std::size_t size = std::max(kBlockSize, s.size());
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            next_ = blocks_.back().get();
            free_ = size;
        }
        char* at = next_;
        std::memcpy(at, s.data(), s.size());
        next_ += s.size();
        free_ -= s.size();
        return at;
    }

    ValueBuffer out_;   // finished values, as the document keeps them
    ValueBuffer open_;  // values of the containers still open
    std::vector<Level> levels_;
    std::vector<uint32_t> order_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t free_ = 0;
};

std::shared_ptr<const DataDocument> DataDocument::parse(std::string_view text) {
    DataDocumentBuilder builder(text.size());
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        throw DataSyntaxError("not valid JSON: " + escapeInvalidUtf8(e.what()));
    }
    auto doc = std::shared_ptr<DataDocument>(new DataDocument());
    builder.finish(*doc);
    return doc;
}

// ---- rendering for messages

namespace {

constexpr std::size_t kDescribeLimit = 60;

// Appends the value as compact JSON, as the parser's library writes it, stopping once the text
// is longer than the limit.
void render(const DataValue& v, std::string& out) {
    if (out.size() > kDescribeLimit) return;
    switch (v.kind) {
        case DataValue::Null: out += "null"; return;
        case DataValue::Bool: out += v.boolean ? "true" : "false"; return;
        case DataValue::Integer: out += Json(v.integer).dump(); return;
        case DataValue::Unsigned: out += Json(v.whole).dump(); return;
        case DataValue::Float: out += Json(v.number).dump(); return;
        case DataValue::String:
        case DataValue::Key: out += Json(std::string(v.text())).dump(); return;
        case DataValue::Array:
            out += '[';
            for (std::size_t i = 0; i < v.size && out.size() <= kDescribeLimit; ++i) {
                if (i) out += ',';
                render(*v.item(i), out);
            }
            out += ']';
            return;
        case DataValue::Object:
            out += '{';
            for (std::size_t i = 0; i < v.size && out.size() <= kDescribeLimit; ++i) {
                if (i) out += ',';
                render(*v.item(2 * i), out);
                out += ':';
                render(*v.memberValue(i), out);
            }
            out += '}';
            return;
    }
}

}  // namespace

std::string describeDataValue(const DataValue* value) {
    if (!value) return "nothing";
    std::string text;
    render(*value, text);
    if (text.size() > kDescribeLimit) text = std::string(utf8Prefix(text, kDescribeLimit - 3)) + "...";
    return text;
}

}  // namespace shadeon
