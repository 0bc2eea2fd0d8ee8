#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "anim/AnimatorParameter.h"
#include "anim/AnimatorState.h"
#include "core/ClassBuilder.h"
#include "core/Component.h"

namespace shadeon {

// Named parameters that scripts set (bools, floats, ints) and a state table that turns them into
// the clip that should play.
//
// Parameters come from `parameters` in data, each starting at its default. Setting a parameter
// that was not declared creates it with the setter's kind, so scripts can drive an animator that
// declares nothing. Setting a declared parameter with another kind's setter converts the value to
// the declared kind (bools: non-zero is true; ints: truncated towards zero). Reading a parameter
// that does not exist gives false / 0 and creates nothing; reading with another kind's getter
// converts likewise.
//
// The clip is re-evaluated at once whenever a parameter's value changes: the first state of
// `states` whose conditions all hold gives currentClip(), otherwise `defaultClip`. A condition on
// a parameter that does not exist reads it as false / 0. Clip changes are handed to the
// clip-changed listeners, synchronously, in the order they were added.
class Animator : public Component {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultClip;

    // (previous clip, new clip).
    using ClipListener = std::function<void(const std::string& from, const std::string& to)>;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInt(std::string_view name, int value);
    int getInt(std::string_view name) const;

    bool hasParameter(std::string_view name) const;
    // The kind of an existing parameter; false when there is none.
    bool parameterKind(std::string_view name, AnimatorParameterKind& out) const;

    // The clip the state table picks for the current parameters.
    const std::string& currentClip() const;
    // Every parameter with its current value, by name.
    std::vector<AnimatorParameterValue> parameterValues() const;

    // Returns an id for removeClipListener. A listener may add or remove listeners; changes apply
    // from the next clip change.
    int addClipListener(ClipListener listener);
    void removeClipListener(int id);

    // Drops every value and starts again from the declared parameters' defaults; for scripts or
    // tools that change `parameters` or `states` after the animator first ran.
    void rebuild();

    void onCreate() override;

    static void describe(ClassBuilder<Animator>& c) {
        c.name("Animator");
        c.field("parameters", &Animator::parameters).field("states", &Animator::states);
        c.field("defaultClip", &Animator::defaultClip);
        c.reading("values", &Animator::parameterValues).reading("clip", &Animator::currentClip);
    }

private:
    struct Value {
        AnimatorParameterKind kind;
        double value;  // bools 0 / 1, ints whole
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ValueMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

    // Declared parameters are installed on first use, so values set before the object is first
    // active are kept.
    void install() const;
    void set(std::string_view name, AnimatorParameterKind kind, double value);
    double read(std::string_view name) const;
    void evaluate() const;
    const std::string& pick() const;

    mutable bool installed_ = false;
    mutable ValueMap values_;
    mutable std::string clip_;
    std::vector<std::pair<int, ClipListener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace shadeon
