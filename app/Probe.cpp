/*
 * Reads one named value from a component in the running world and reports it as JSON and as a text
 * line. The constructor splits the text, bind() resolves class and field against the registered
 * declarations and makes sure the object exists, and report() looks the object up afresh on each
 * call and writes the value. bind() must succeed before report() emits anything. The value is
 * reached by following the parsed steps through the field codecs, and a writer that keeps a stack
 * of open containers turns it into JSON.
 */
#include "Probe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "TargetLookup.h"
#include "core/ClassRegistry.h"
#include "core/SceneObject.h"
#include "core/ValueWriter.h"
#include "core/World.h"

namespace shadeon::app {

using Json = nlohmann::ordered_json;

namespace {

// As JSON text; bytes that are not UTF-8 (in a probed text, say) become U+FFFD.
std::string safeDump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Builds the JSON of one value. Numbers are rounded to 1e-4 like the trace's vectors, so traces
// stay byte-identical; whole numbers print without a fraction and -0 as 0.
class JsonValueWriter final : public ValueWriter {
public:
    void null() override { put(Json(nullptr)); }
    void boolean(bool v) override { put(Json(v)); }
    void integer(int64_t v) override { put(Json(v)); }
    void number(double v) override {
        // JSON has no notation for these values, so they are written as strings.
        if (!std::isfinite(v)) return put(Json(std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")));
        double r = std::round(v * 1e4) / 1e4;
        // -0 compares equal to 0, so this replaces it with a positive zero; -0.00001 rounds to -0
        // and takes this path.
        if (r == 0) r = 0;
        // 2.0 becomes the integer 2, while 1.23456 has been rounded to 1.2346 and stays a
        // fraction. The limit of 1e15 keeps the cast well inside int64_t; larger values remain
        // doubles.
        if (std::fabs(r) < 1e15 && r == std::floor(r)) return put(Json(static_cast<int64_t>(r)));
        put(Json(r));
    }
    void string(std::string_view v) override { put(Json(std::string(v))); }
    void beginList() override { open(Json::array()); }
    void endList() override { close(); }
    void beginRecord() override { open(Json::object()); }
    // Kept until the next value or container is written, so in a record key() must be called
    // before its value.
    void key(std::string_view name) override { key_ = std::string(name); }
    void endRecord() override { close(); }

    const Json& result() const { return result_; }

private:
    // A finished value goes to the innermost open container, appended to a list or stored under
    // the current key in a record. With nothing open it becomes the whole result.
    void put(Json v) {
        if (stack_.empty()) result_ = std::move(v);
        else if (stack_.back().value.is_array()) stack_.back().value.push_back(std::move(v));
        else stack_.back().value[key_] = std::move(v);
    }
    // A container remembers the key it goes under in its parent record.
    void open(Json container) { stack_.push_back({std::move(container), std::move(key_)}); }
    // The container leaves the stack before put() is called, so that put() sees the parent. Its
    // own key is restored first, because keys written inside it have replaced key_. For {"a":[1]}
    // the list is opened with "a" saved, receives 1, and on closing is stored under "a".
    void close() {
        Open done = std::move(stack_.back());
        stack_.pop_back();
        key_ = std::move(done.key);
        put(std::move(done.value));
    }

    struct Open {
        Json value;
        std::string key;
    };
    std::vector<Open> stack_;
    std::string key_;
    Json result_;
};

}  // namespace

Probe::Probe(const std::string& text) : text_(text) {
    // The last colon divides the text, so the target may contain colons itself:
    // "tag:Door:Lock.open" gives the target "tag:Door" and the rest "Lock.open".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::invalid_argument("--probe " + text + ": no object before ':' (expected PATH:Component.field)");
    target_ = text.substr(0, colon);
    rest_ = text.substr(colon + 1);
    // Only the presence of a dot with text around it is checked here. Where the class name ends
    // cannot be known yet, since it may contain dots; check() settles that.
    const std::size_t dot = rest_.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest_.size())
        throw std::invalid_argument("--probe " + text + ": no Component.field after ':' (expected PATH:Component.field)");
}

// name ( "." name | "[" digits "]" )*
bool Probe::parseField(const std::string& f, std::string& problem) {
    steps_.clear();
    std::size_t i = 0;
    bool needName = true;
    // The loop goes on at the end of the text while a name is still due, so that an empty text or
    // one ending in '.' is reported and not accepted.
    while (i < f.size() || needName) {
        if (needName) {
            std::size_t end = i;
            while (end < f.size() && f[end] != '.' && f[end] != '[') ++end;
            if (end == i) {
                problem = "a field name is missing in '" + f + "'";
                return false;
            }
            steps_.push_back({f.substr(i, end - i), 0});
            i = end;
            needName = false;
        } else if (f[i] == '.') {
            ++i;
            needName = true;
        } else {  // '['
            const std::size_t close = f.find(']', i);
            const std::string digits = close == std::string::npos ? "" : f.substr(i + 1, close - i - 1);
            // The limit of nine digits keeps stoul from overflowing; "[]" and a bracket without
            // its partner both arrive here as empty digits.
            if (digits.empty() || digits.size() > 9 ||
                !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
                problem = "expected [INDEX] with a whole number in '" + f + "'";
                return false;
            }
            steps_.push_back({"", static_cast<std::size_t>(std::stoul(digits))});
            i = close + 1;
        }
    }
    return true;
}

// check() sets cls_ early, before later tests may fail. Clearing it here matters because report()
// takes a set cls_ as proof that the whole probe is valid.
bool Probe::bind(World& world, std::string& problem) {
    if (check(world, problem)) return true;
    cls_ = nullptr;  // a probe that failed to bind reports nothing
    return false;
}

bool Probe::check(World& world, std::string& problem) {
    const std::string where = "--probe " + text_ + ": ";
    // Class names may hold dots ("KONGZHI.M_Agent_Regular"): the longest one that is a class wins.
    cls_ = nullptr;
    // Tries the text before the last dot, then before the one to its left, and so on. The test dot
    // > 0 comes before the body, so neither an empty name nor dot - 1 below zero can occur.
    for (std::size_t dot = rest_.rfind('.'); dot != std::string::npos && dot > 0 && !cls_;
         dot = rest_.rfind('.', dot - 1)) {
        cls_ = ClassRegistry::global().find(std::string_view(rest_).substr(0, dot));
        if (cls_) {
            component_ = rest_.substr(0, dot);
            fieldText_ = rest_.substr(dot + 1);
        }
    }
    if (!cls_) {
        problem = where + "no component class '" + rest_.substr(0, rest_.find('.')) + "'";
        return false;
    }
    if (!parseField(fieldText_, problem)) {
        problem = where + problem;
        return false;
    }
    // Walk the declarations once, so that a misspelt part fails before the run.
    const Step& first = steps_.front();
    const FieldInfo* field = cls_->findField(first.field);
    if (!field) {
        // Besides fields a class can have readings, which are written whole by their own function
        // and have no codec to descend into. Hence a reading must be the only step.
        if (!cls_->findReading(first.field)) {
            problem = where + component_ + " has no field '" + first.field + "'";
            return false;
        }
        if (steps_.size() > 1) {
            problem = where + "'" + first.field + "' of " + component_ + " is a reading; its parts cannot be named";
            return false;
        }
    } else {
        const FieldCodec* codec = field->codec;
        std::string sofar = first.field;
        // Follows types alone, without touching a value: an index needs a codec with items, a name
        // needs one with record fields. An index is not compared with the list's length, which may
        // change during the run. `sofar` holds the part already accepted, for the messages.
        for (std::size_t k = 1; k < steps_.size(); ++k) {
            const Step& s = steps_[k];
            if (s.field.empty()) {
                if (!codec->itemCodec()) {
                    problem = where + "'" + sofar + "' is not a list";
                    return false;
                }
                codec = codec->itemCodec();
                sofar += "[" + std::to_string(s.index) + "]";
            } else {
                const FieldList* fields = codec->recordFields();
                const FieldInfo* f = fields ? fields->find(s.field) : nullptr;
                if (!f) {
                    problem = where + (fields ? "'" + sofar + "' has no field '" + s.field + "'"
                                              : "'" + sofar + "' is not a record");
                    return false;
                }
                codec = f->codec;
                sofar += "." + s.field;
            }
        }
    }
    std::string path;
    // The object has to exist at binding time; later it may vanish and return, which report()
    // handles.
    if (!findComponent(world, &path, &problem)) {
        problem = where + problem;
        return false;
    }
    lastPath_ = path;
    return true;
}

// Takes the first component whose class is cls_ or derives from it, skipping empty slots.
// `objectPath` must not be null and is written only on success, while `problem` may be null when
// the caller wants no message.
Component* Probe::findComponent(World& world, std::string* objectPath, std::string* problem) const {
    SceneObject* o = findTarget(world, target_, problem);
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (c && c->classInfo().isA(*cls_)) {
            *objectPath = o->path();
            return c.get();
        }
    if (problem) *problem = "object '" + o->path() + "' has no " + component_;
    return nullptr;
}

// Relies on check() having succeeded: the lookups and codecs are used without testing for null,
// because the same steps were walked there.
std::string Probe::valueJson(const Component& c) const {
    JsonValueWriter w;
    const ClassInfo* owner = nullptr;
    // `owner` receives the class that declares the field, which may be a base of cls_; self() then
    // gives the object pointer that the field's address is computed from.
    const FieldInfo* field = cls_->findField(steps_.front().field, &owner);
    if (!field) {
        cls_->findReading(steps_.front().field)->write(c, w);
        return safeDump(w.result());
    }
    const void* value = field->address(owner->self(const_cast<Component*>(&c)));
    const FieldCodec* codec = field->codec;
    for (std::size_t k = 1; k < steps_.size(); ++k) {
        const Step& s = steps_[k];
        if (s.field.empty()) {
            // A list of 3 items has no index 3, so the probe reports null for this frame and gives
            // a value again once the list has grown.
            if (s.index >= codec->itemCount(value)) return "null";  // past the list's end now
            value = codec->item(value, s.index);
            codec = codec->itemCodec();
        } else {
            const FieldInfo* f = codec->recordFields()->find(s.field);
            value = f->address(const_cast<void*>(value));
            codec = f->codec;
        }
    }
    codec->write(value, w);
    return safeDump(w.result());
}

void Probe::report(World& world, const Emit& emit) {
    if (!cls_) return;
    std::string path;
    // Searched anew on each call and not cached, so no pointer to a destroyed component is kept.
    const Component* c = findComponent(world, &path, nullptr);
    const std::string names = ",\"component\":" + safeDump(Json(component_)) + ",\"field\":" + safeDump(Json(fieldText_));
    if (!c) {
        // Absence is reported once, under the last known path. gone_ is cleared when the component
        // is found again, so a second disappearance is reported too.
        if (gone_) return;
        gone_ = true;
        emit("probe", "\"object\":" + safeDump(Json(lastPath_)) + names + ",\"gone\":true",
             "probe " + lastPath_ + " " + component_ + "." + fieldText_ + " gone");
        return;
    }
    gone_ = false;
    // Remembered because a vanished object can no longer be asked for its path.
    lastPath_ = path;
    const std::string value = valueJson(*c);
    emit("probe", "\"object\":" + safeDump(Json(path)) + names + ",\"value\":" + value,
         "probe " + path + " " + component_ + "." + fieldText_ + " = " + value);
}

}  // namespace shadeon::app
