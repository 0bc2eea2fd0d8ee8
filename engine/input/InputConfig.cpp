/*
 * Turns JSON text into an InputConfig or throws InputConfigError at the first problem found. load
 * reads the file and hands its text to parse, which works in two stages: a callback checks nesting
 * and repeated keys while the JSON library parses, then a Reader walks the finished document and
 * checks its fields. The Reader's helpers check a value's type or range and return it, passing
 * along the path that fail puts into the message. Nothing partial is returned: the configuration
 * is handed back only when the checks have passed.
 */
#include "input/InputConfig.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <unordered_set>
#include <cstdint>
#include <span>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Utf8.h"

namespace shadeon {
namespace {

using Json = nlohmann::json;

using FieldList = std::span<const std::string_view>;

// Deeper than any configuration needs; a deeper file is refused while it is parsed.
constexpr int kMaxConfigDepth = 32;

// A value as JSON, cut short so a message quoting it stays one short line.
std::string shortDump(const Json& v) {
    // The replace handler matters: by default dump throws on invalid UTF-8, which would displace
    // the message being built. The cut at 57 plus the three dots makes 60.
    const std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= 60) return text;
    return std::string(utf8Prefix(text, 57)) + "...";
}

bool contains(FieldList list, std::string_view s) {
    for (std::string_view item : list)
        if (item == s) return true;
    return false;
}

// These tables decide which fields readAxis accepts, and its if chain decides what is stored. A
// new field belongs in both: one only in a table would be accepted and then ignored, one only in
// the chain would be refused as unknown.
constexpr std::string_view kCommonAxisFields[] = {"name", "kind", "sensitivity", "deadZone", "invert"};
constexpr std::string_view kKeysAxisFields[] = {"positive", "negative", "altPositive", "altNegative",
                                                "gravity",  "snap"};
constexpr std::string_view kMouseAxisFields[] = {"motion"};

// Reads one configuration document; every error names the file and the field path.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    InputConfig read(const Json& root) const {
        if (!root.is_object()) fail("", "expected an object");
        InputConfig config;
        // Both fields may be absent, so an empty object gives an empty configuration. A repeated
        // field cannot reach this loop, since parse has refused it.
        for (const auto& [field, value] : root.items()) {
            if (field == "axes") {
                for (size_t i : indices(value, field))
                    config.axes.push_back(readAxis(value[i], fmt::format("axes[{}]", i)));
            } else if (field == "buttons") {
                for (size_t i : indices(value, field))
                    config.buttons.push_back(readButton(value[i], fmt::format("buttons[{}]", i)));
            } else {
                fail(field, "unknown field");
            }
        }
        return config;
    }

private:
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw InputConfigError(path.empty() ? fmt::format("{}: {}", file_, problem)
                                            : fmt::format("{}: {}: {}", file_, path, problem));
    }

    // Gives callers positions rather than elements because each item's number goes into its error
    // path. The array check happens here, before value[i] is used, and an empty array gives an
    // empty loop.
    std::vector<size_t> indices(const Json& array, const std::string& path) const {
        if (!array.is_array()) fail(path, "expected an array");
        std::vector<size_t> result(array.size());
        for (size_t i = 0; i < result.size(); ++i) result[i] = i;
        return result;
    }

    // The returned reference points into the document, so it is valid only while that lives. Some
    // callers ignore it and use the call just to insist that the field is present.
    const Json& require(const Json& object, const char* field, const std::string& path) const {
        const auto it = object.find(field);
        if (it == object.end()) fail(fmt::format("{}.{}", path, field), "missing");
        return *it;
    }

    std::string string(const Json& v, const std::string& path) const {
        if (!v.is_string()) fail(path, "expected a string");
        return v.get<std::string>();
    }

    std::string name(const Json& object, const std::string& path) const {
        std::string n = string(require(object, "name", path), path + ".name");
        if (n.empty()) fail(path + ".name", "must not be empty");
        return n;
    }

    float number(const Json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "expected a number");
        const double d = v.get<double>();
        // 1e39 fits a double but not a float, and converting it would be undefined behaviour, so
        // the range is checked first. The negated comparison also catches NaN.
        if (!(std::fabs(d) <= FLT_MAX)) fail(path, fmt::format("number {} out of range for a float", shortDump(v)));
        return static_cast<float>(d);
    }

    bool boolean(const Json& v, const std::string& path) const {
        if (!v.is_boolean()) fail(path, "expected true or false");
        return v.get<bool>();
    }

    Key key(const Json& v, const std::string& path) const {
        const std::string n = string(v, path);
        const auto k = keyFromName(n);
        if (!k) fail(path, fmt::format("unknown key '{}'", n));
        return *k;
    }

    // kind is read before the other fields since it decides which of them are allowed. The loop
    // then validates and stores what is present, and the checks after it demand what must not be
    // missing; the rest keep AxisConfig's defaults.
    AxisConfig readAxis(const Json& a, const std::string& path) const {
        if (!a.is_object()) fail(path, "expected an object");
        AxisConfig axis;
        axis.name = name(a, path);
        const std::string kind = string(require(a, "kind", path), path + ".kind");
        if (kind == "keys") axis.kind = AxisConfig::Kind::Keys;
        else if (kind == "mouse") axis.kind = AxisConfig::Kind::Mouse;
        else fail(path + ".kind", fmt::format("expected 'keys' or 'mouse', not '{}'", kind));
        const bool keys = axis.kind == AxisConfig::Kind::Keys;

        for (const auto& [field, value] : a.items()) {
            const std::string at = fmt::format("{}.{}", path, field);
            const FieldList own = keys ? FieldList(kKeysAxisFields) : FieldList(kMouseAxisFields);
            const FieldList other = keys ? FieldList(kMouseAxisFields) : FieldList(kKeysAxisFields);
            if (!contains(kCommonAxisFields, field) && !contains(own, field)) {
                // A field of the other kind gets its own message: gravity on a mouse axis is
                // reported as not used by a mouse axis, not as unknown.
                if (contains(other, field))
                    fail(at, fmt::format("not used by a {} axis", kind));
                fail(at, "unknown field");
            }
            if (field == "positive") axis.positive = key(value, at);
            else if (field == "negative") axis.negative = key(value, at);
            else if (field == "altPositive") axis.altPositive = key(value, at);
            else if (field == "altNegative") axis.altNegative = key(value, at);
            else if (field == "snap") axis.snap = boolean(value, at);
            else if (field == "invert") axis.invert = boolean(value, at);
            else if (field == "gravity") {
                axis.gravity = number(value, at);
                if (axis.gravity < 0) fail(at, "must be >= 0");
            } else if (field == "sensitivity") {
                axis.sensitivity = number(value, at);
                // Tested after the conversion to float: 1e-50 is positive as a double but becomes
                // 0 here and is refused.
                if (!(axis.sensitivity > 0)) fail(at, "must be > 0");
            } else if (field == "deadZone") {
                axis.deadZone = number(value, at);
                if (!(axis.deadZone >= 0 && axis.deadZone < 1)) fail(at, "must be in [0, 1)");
            } else if (field == "motion") {
                const std::string m = string(value, at);
                if (m == "x") axis.motion = AxisConfig::Motion::X;
                else if (m == "y") axis.motion = AxisConfig::Motion::Y;
                else if (m == "wheel") axis.motion = AxisConfig::Motion::Wheel;
                else fail(at, fmt::format("expected 'x', 'y' or 'wheel', not '{}'", m));
            }
        }

        if (keys) {
            // The values are already stored; these calls only test presence, since the defaults of
            // 0 and 1 would otherwise hide an omission.
            require(a, "gravity", path);
            require(a, "sensitivity", path);
            if (!axis.positive && !axis.negative && !axis.altPositive && !axis.altNegative)
                fail(path, "a keys axis needs a positive or negative key");
        } else {
            require(a, "motion", path);
        }
        return axis;
    }

    ButtonConfig readButton(const Json& b, const std::string& path) const {
        if (!b.is_object()) fail(path, "expected an object");
        ButtonConfig button;
        button.name = name(b, path);
        for (const auto& [field, value] : b.items()) {
            const std::string at = fmt::format("{}.{}", path, field);
            if (field == "name") continue;
            if (field == "keys") {
                for (size_t i : indices(value, at)) button.keys.push_back(key(value[i], fmt::format("{}[{}]", at, i)));
            } else if (field == "mouseButtons") {
                for (size_t i : indices(value, at)) {
                    const std::string itemAt = fmt::format("{}[{}]", at, i);
                    const Json& v = value[i];
                    // The integer test comes first, so 1.0 is refused although it equals 1.
                    // Comparing as int64_t before narrowing matters: 4294967296 would become 0 as
                    // a 32-bit int and pass as the left button.
                    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= kMouseButtonCount)
                        fail(itemAt, fmt::format("unknown mouse button {} (expected 0, 1 or 2)", shortDump(v)));
                    button.mouseButtons.push_back(static_cast<int>(v.get<int64_t>()));
                }
            } else {
                fail(at, "unknown field");
            }
        }
        // An empty list counts as no source, so a button whose only list is empty is refused too.
        if (button.keys.empty() && button.mouseButtons.empty()) fail(path, "a button needs a key or a mouse button");
        return button;
    }

    std::string file_;
};

}  // namespace

InputConfig InputConfig::parse(std::string_view text, std::string_view fileName) {
    // While parsing: refuse a key given twice in one object (only one could be kept) and
    // nesting deeper than any configuration needs, before a deep value reaches the reader.
    std::vector<std::unordered_set<std::string>> keys;  // of each open object
    std::string problem;
    auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
            // The outermost value has depth 0, so 32 levels pass and the 33rd, at depth 32, is
            // refused.
            if (depth >= kMaxConfigDepth) {
                problem = fmt::format("lists and objects nested deeper than {} levels", kMaxConfigDepth);
                throw std::invalid_argument(problem);
            }
            if (event == Json::parse_event_t::object_start) keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            // Must match the push above one for one, so that after a nested object closes, back()
            // is again the set of the enclosing object. Arrays push no set, as they have no keys
            // of their own.
            keys.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const std::string& key = parsed.get_ref<const std::string&>();
            // Only the innermost open object is searched, so the same key may recur in sibling or
            // nested objects.
            if (!keys.back().insert(key).second) {
                problem = fmt::format("duplicate key \"{}\"", escapeInvalidUtf8(utf8Prefix(key, 60)));
                throw std::invalid_argument(problem);
            }
        }
        return true;
    };
    Json root;
    try {
        // The callback throws std::invalid_argument, which is not a Json::exception, so its own
        // handler can report the problem without calling the JSON invalid.
        root = Json::parse(text, check);
    } catch (const Json::exception& e) {
        // A syntax error or a number too large for a double. Drop the library's
        // "[json.exception.parse_error.101] " prefix; keep its line and column.
        std::string_view what = e.what();
        if (const size_t close = what.find("] "); what.starts_with('[') && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        throw InputConfigError(fmt::format("{}: invalid JSON: {}", fileName, escapeInvalidUtf8(what)));
    } catch (const std::invalid_argument&) {
        throw InputConfigError(fmt::format("{}: {}", fileName, problem));
    }
    return Reader(std::string(fileName)).read(root);
}

InputConfig InputConfig::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputConfigError(fmt::format("{}: cannot open file", path.string()));
    std::ostringstream text;
    // An empty file inserts nothing, so parse gets empty text and reports invalid JSON.
    text << in.rdbuf();
    return parse(text.str(), path.string());
}

}  // namespace shadeon
