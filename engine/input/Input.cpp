/*
 * Turns one polled device state per frame into the values that queries return. beginFrame drives
 * this in a fixed order: it saves last frame's bitsets, copies the new state, adds touch presses,
 * then derives axes and buttons. Smoothing state is kept per configured entry, while each name
 * holds the indices of its entries and their combined result. The query methods read those results
 * and change nothing except the record of unknown names.
 */
#include "input/Input.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "input/InputBackend.h"

namespace shadeon {
namespace {

// Does not overshoot: once the gap is within maxDelta it returns target itself, so a held axis
// lands on exactly 1 and a released one on exactly 0. A negative maxDelta would move the value
// away from target.
float stepTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Of several sources of one axis, the one pushed furthest wins; ties go to the first.
void takeLarger(float& best, float v) {
    if (std::fabs(v) > std::fabs(best)) best = v;
}

}  // namespace

// The value vectors are sized from config_, which must stay declared before them. Entries sharing
// a name gather under one map item in configuration order, which decides ties in takeLarger.
Input::Input(InputConfig config)
    : config_(std::move(config)),
      errorSink_([](const std::string& message) { fmt::print(stderr, "{}\n", message); }),
      entryValues_(config_.axes.size(), 0.0f),
      entryRaw_(config_.axes.size(), 0.0f) {
    for (size_t i = 0; i < config_.axes.size(); ++i) axes_[config_.axes[i].name].entries.push_back(i);
    for (size_t i = 0; i < config_.buttons.size(); ++i) buttons_[config_.buttons[i].name].entries.push_back(i);
}

void Input::setScreenSize(int width, int height) {
    if (width > 0) screenWidth_ = width;
    if (height > 0) screenHeight_ = height;
}

void Input::beginFrame(int frame, double unscaledTime, float unscaledFrameTime) {
    if (backend_) backend_->poll(frame, unscaledTime, raw_);
    previousKeys_ = keys_;
    keys_ = raw_.keys;
    previousMouse_ = mouse_;
    // Released buttons are written too, which also clears a press that a touch put on button 0
    // last frame.
    for (size_t b = 0; b < raw_.mouseButtons.size(); ++b) mouse_.set(b, raw_.mouseButtons[b]);
    mousePosition_ = raw_.mousePosition;
    if (touchesPressMouse_) {
        for (const Touch& t : raw_.touches) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            // A real left press keeps the mouse's own position; the touch position applies only
            // when the touch alone holds the button.
            if (!mouse_.test(0)) mousePosition_ = t.position;
            mouse_.set(0);
            break;
        }
    }
    updateAxes(unscaledFrameTime > 0 ? unscaledFrameTime : 0.0f);
    updateButtons();
}

void Input::updateAxes(float dt) {
    for (size_t i = 0; i < config_.axes.size(); ++i) {
        const AxisConfig& a = config_.axes[i];
        float& value = entryValues_[i];
        if (a.kind == AxisConfig::Kind::Mouse) {
            const float motion = a.motion == AxisConfig::Motion::X   ? raw_.mouseMotion.x
                                 : a.motion == AxisConfig::Motion::Y ? raw_.mouseMotion.y
                                                                     : raw_.mouseWheel;
            value = entryRaw_[i] = motion * a.sensitivity;
            continue;
        }
        auto held = [&](const std::optional<Key>& k) { return k && keys_.test(index(*k)); };
        const float target = (held(a.positive) || held(a.altPositive) ? 1.0f : 0.0f) -
                             (held(a.negative) || held(a.altNegative) ? 1.0f : 0.0f);
        if (target != 0) {
            // With sensitivity 3 and dt 0.1, a value of 0.5 and target -1 give -0.3 with snap, but
            // 0.2 without it.
            if (a.snap && value * target < 0) value = 0;
            value = stepTowards(value, target, a.sensitivity * dt);
        } else {
            value = stepTowards(value, 0, a.gravity * dt);
        }
        entryRaw_[i] = target;
    }

    for (auto& [name, axis] : axes_) {
        axis.value = 0;
        axis.raw = 0;
        for (size_t i : axis.entries) {
            const AxisConfig& a = config_.axes[i];
            const float sign = a.invert ? -1.0f : 1.0f;
            const float v = entryValues_[i];
            // Dead zone and sign touch only the combined result. entryValues_ keeps the unmodified
            // value, so small steps inside the dead zone still add up over frames.
            takeLarger(axis.value, std::fabs(v) < a.deadZone ? 0.0f : sign * v);
            takeLarger(axis.raw, sign * entryRaw_[i]);
        }
    }
}

void Input::updateButtons() {
    for (auto& [name, button] : buttons_) {
        // Changes are found per name, not per source: if one key of a button is released in the
        // frame another is pressed, held stays true and neither buttonDown nor buttonUp reports
        // it.
        button.wasHeld = button.held;
        button.held = false;
        for (size_t i : button.entries) {
            const ButtonConfig& b = config_.buttons[i];
            for (Key k : b.keys) button.held = button.held || keys_.test(index(k));
            for (int m : b.mouseButtons) button.held = button.held || mouse_.test(static_cast<size_t>(m));
        }
    }
}

float Input::axis(std::string_view name) const {
    // An override is returned unchanged, without dead zone or invert. It is looked up before the
    // name, so it also works for a name the configuration lacks, and no report is made.
    if (const auto o = raw_.axisOverrides.find(name); o != raw_.axisOverrides.end()) return o->second;
    const NamedAxis* a = findAxis(name);
    return a ? a->value : 0.0f;
}

float Input::axisRaw(std::string_view name) const {
    if (const auto o = raw_.axisOverrides.find(name); o != raw_.axisOverrides.end()) return o->second;
    const NamedAxis* a = findAxis(name);
    return a ? a->raw : 0.0f;
}

bool Input::button(std::string_view name) const {
    const NamedButton* b = findButton(name);
    return b && b->held;
}

bool Input::buttonDown(std::string_view name) const {
    const NamedButton* b = findButton(name);
    return b && b->held && !b->wasHeld;
}

bool Input::buttonUp(std::string_view name) const {
    const NamedButton* b = findButton(name);
    return b && !b->held && b->wasHeld;
}

bool Input::mouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouse_.test(static_cast<size_t>(button));
}

bool Input::mouseButtonDown(int button) const {
    return mouseButton(button) && !previousMouse_.test(static_cast<size_t>(button));
}

bool Input::mouseButtonUp(int button) const {
    // The range is tested again because mouseButton returns false both for a released button and
    // for an invalid number.
    return button >= 0 && button < kMouseButtonCount && !mouse_.test(static_cast<size_t>(button)) &&
           previousMouse_.test(static_cast<size_t>(button));
}

const Input::NamedAxis* Input::findAxis(std::string_view name) const {
    if (const auto it = axes_.find(name); it != axes_.end()) return &it->second;
    reportUnknown(reportedAxes_, "axis", name);
    return nullptr;
}

const Input::NamedButton* Input::findButton(std::string_view name) const {
    if (const auto it = buttons_.find(name); it != buttons_.end()) return &it->second;
    reportUnknown(reportedButtons_, "button", name);
    return nullptr;
}

void Input::reportUnknown(NameSet& reported, const char* what, std::string_view name) const {
    if (reported.find(name) != reported.end()) return;
    // Recorded before the sink is checked, so a name asked for while no sink is set is not
    // reported later either.
    reported.emplace(name);
    if (errorSink_) errorSink_(fmt::format("Input {} '{}' is not set up", what, name));
}

}  // namespace shadeon
