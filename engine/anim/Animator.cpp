/*
 * Maps named parameter values to a clip name. Each setter goes through set(), which converts and
 * stores the value and then calls evaluate(); that asks pick() for the matching clip and tells the
 * listeners if it differs from clip_. Methods that need the values or the clip call install()
 * first, so they work before onCreate(), and this lazy setup is why const methods change mutable
 * state.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <cmath>

namespace shadeon {

namespace {

// A value as the parameter's kind stores it.
double asKind(AnimatorParameterKind kind, double v) {
    // Float goes through float precision so that a default of 0.1 equals a later setFloat with
    // 0.1f. Int drops the fraction: 2.7 becomes 2 and -2.7 becomes -2.
    switch (kind) {
        case AnimatorParameterKind::Bool: return v != 0 ? 1 : 0;
        case AnimatorParameterKind::Float: return static_cast<float>(v);
        case AnimatorParameterKind::Int: return std::trunc(v);
    }
    return v;
}

}  // namespace

void Animator::onCreate() { install(); }

void Animator::rebuild() {
    // Listeners stay registered, but install() replaces clip_ without calling them, even if the
    // clip differs.
    installed_ = false;
    values_.clear();
    install();
}

void Animator::install() const {
    if (installed_) return;
    installed_ = true;
    // With duplicate names the first declaration wins, as try_emplace leaves an existing entry
    // alone.
    for (const AnimatorParameter& p : parameters)
        values_.try_emplace(p.name, Value{p.kind, asKind(p.kind, p.defaultValue)});
    // The first evaluation sets the clip without reporting a change: nothing played before.
    clip_ = pick();
}

std::vector<AnimatorParameterValue> Animator::parameterValues() const {
    install();
    std::vector<AnimatorParameterValue> out;
    out.reserve(values_.size());
    for (const auto& [name, v] : values_) out.push_back({name, v.kind, v.value});
    // The hash map has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

void Animator::setBool(std::string_view name, bool value) { set(name, AnimatorParameterKind::Bool, value ? 1 : 0); }
void Animator::setFloat(std::string_view name, float value) { set(name, AnimatorParameterKind::Float, value); }
void Animator::setInt(std::string_view name, int value) { set(name, AnimatorParameterKind::Int, value); }

bool Animator::getBool(std::string_view name) const { return read(name) != 0; }
float Animator::getFloat(std::string_view name) const { return static_cast<float>(read(name)); }
int Animator::getInt(std::string_view name) const { return static_cast<int>(std::trunc(read(name))); }

bool Animator::hasParameter(std::string_view name) const {
    install();
    return values_.find(name) != values_.end();
}

bool Animator::parameterKind(std::string_view name, AnimatorParameterKind& out) const {
    install();
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    out = it->second.kind;
    return true;
}

const std::string& Animator::currentClip() const {
    install();
    return clip_;
}

int Animator::addClipListener(ClipListener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Animator::removeClipListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Animator::set(std::string_view name, AnimatorParameterKind kind, double value) {
    install();
    auto it = values_.find(name);
    if (it == values_.end()) {
        values_.emplace(std::string(name), Value{kind, asKind(kind, value)});
    } else {
        // The comparison comes after the conversion: setFloat with 2.7 on an Int holding 2 changes
        // nothing and skips the evaluation.
        const double stored = asKind(it->second.kind, value);
        if (stored == it->second.value) return;
        it->second.value = stored;
    }
    evaluate();
}

double Animator::read(std::string_view name) const {
    install();
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second.value;
}

const std::string& Animator::pick() const {
    for (const AnimatorState& s : states) {
        // A state without conditions matches at once, so states listed after it are never reached.
        bool all = true;
        for (const AnimatorCondition& c : s.conditions) {
            auto it = values_.find(c.parameter);
            if (!c.holds(it == values_.end() ? 0 : it->second.value)) {
                all = false;
                break;
            }
        }
        if (all) return s.clip;
    }
    return defaultClip;
}

void Animator::evaluate() const {
    const std::string& next = pick();
    if (next == clip_) return;
    // clip_ changes before the listeners run, so currentClip() called from a listener already
    // gives the new clip.
    const std::string previous = std::exchange(clip_, next);
    // A copy, so listeners may add or remove listeners while they are called.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(previous, clip_);
}

}  // namespace shadeon
