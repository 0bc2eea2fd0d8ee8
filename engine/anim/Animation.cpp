/*
 * Plays keyframed clips on an object and the transforms its clips name, blending several at once
 * by weight and layer. Play, fade and queue calls set flags, times and weights on the entries;
 * transforms change when sample runs. It moves times and fades and starts queued clips that are
 * due, then mixes the curves into one pose, and last stops clips that reached their end, so their
 * final pose is still written. Queued items and curve bindings refer to entries and targets by
 * index, so neither list may be reordered or shortened.
 */
#include "anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/AnimationSystem.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Scalar.h"

namespace shadeon {

namespace {

// Time within the clip at which a state samples, by its wrap mode.
float sampleTime(const AnimationState& s) {
    const float len = s.length();
    // An empty clip samples at 0, which also keeps a zero length out of the wrapping calls. Modes
    // without a case of their own hold the ends: time 2.5 in a 2 s clip samples at 2.
    if (len <= 0) return 0;
    switch (s.effectiveWrap()) {
        case ClipWrap::Loop: return repeat(s.time, len);
        case ClipWrap::PingPong: return pingPong(s.time, len);
        default: return clamp(s.time, 0.0f, len);
    }
}

// The curve's value from its segments, the search starting where the last frame found it; times
// outside the keys (and curves changed since their clip was finished) go to Curve::evaluate.
float evaluateNear(const ClipCurve& c, float time, int& hint) {
    const std::vector<ClipCurve::Segment>& g = c.segments;
    const int n = static_cast<int>(g.size());
    // The comparisons are negated so that a NaN time also goes to Curve::evaluate. Inside the
    // range the two searches below stop within the vector, provided the segments follow one
    // another without gaps.
    if (n == 0 || n + 1 != c.curve.size() || !(time >= g.front().start) || !(time < g.back().end))
        return c.curve.evaluate(time);
    int i = hint < 0 || hint >= n ? 0 : hint;
    while (time < g[static_cast<std::size_t>(i)].start) --i;
    while (time >= g[static_cast<std::size_t>(i)].end) ++i;
    hint = i;
    const ClipCurve::Segment& sg = g[static_cast<std::size_t>(i)];
    // s runs from 0 to 1 across the segment: from 1 s to 3 s invLength is 0.5, so time 2.5 gives s
    // = 0.75, which is put into the segment's cubic.
    const float s = (time - sg.start) * sg.invLength;
    return ((sg.a * s + sg.b) * s + sg.c) * s + sg.d;
}

// For these modes advance lets the state's time grow past the clip length, and sampleTime folds it
// back. The wait computed in queue depends on the unfolded time.
bool loops(const AnimationState& s) {
    const ClipWrap w = s.effectiveWrap();
    return w == ClipWrap::Loop || w == ClipWrap::PingPong;
}

}  // namespace

void Animation::onCreate() {
    for (const AnimationClipPtr& c : clips) addClip(c);
    // Added last, clip replaces a different clip of the same name from the list; if it is the same
    // clip, this changes nothing.
    if (clip) addClip(clip);
}

void Animation::onEnable() {
    if (AnimationSystem* sys = world().tryService<AnimationSystem>()) sys->add(*this);
    // Disabling leaves the states alone, so a clip that was still playing then carries on from its
    // old time instead of giving way to the default clip.
    if (playAutomatically && clip && !isPlaying()) play();
}

void Animation::onDisable() {
    if (AnimationSystem* sys = world().tryService<AnimationSystem>()) sys->remove(*this);
}

// Entry names stay unique: adding under a known name swaps the clip in place, and the state's
// time, weight and fade carry on. A null clip is ignored.
void Animation::addClip(AnimationClipPtr c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    const int i = indexOf(name);
    if (i >= 0) {
        Entry& e = *entries_[static_cast<std::size_t>(i)];
        if (e.state.clip == c) return;
        e.state.clip = std::move(c);
        // The bindings point into the old clip's curves, so they must not outlive the swap;
        // applyPose builds new ones when it next needs this entry.
        e.resolved = false;
        e.bindings.clear();
        return;
    }
    // Each entry has its own allocation, so the pointers handed out by state stay valid when the
    // vector grows.
    auto e = std::make_unique<Entry>();
    e->state.name = std::move(name);
    e->state.clip = std::move(c);
    entries_.push_back(std::move(e));
}

int Animation::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->state.name == name) return static_cast<int>(i);
    return -1;
}

AnimationState* Animation::state(std::string_view name) {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)]->state;
}

const AnimationState* Animation::state(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)]->state;
}

// Switches the clip off and rewinds it without touching any transform, so the object stays in the
// last pose written.
void Animation::stopEntry(Entry& e) {
    e.state.enabled = false;
    e.state.weight = 0;
    e.state.time = 0;
    e.state.fading = false;
    e.finishing = false;
}

void Animation::fadeTo(Entry& e, float target, float fadeLength, bool stopAtZero) {
    e.state.fadeTarget = target;
    e.state.stopWhenFaded = stopAtZero;
    // With no time or no distance left there is nothing for advance to step, so the result,
    // stopping included, is settled here. This also keeps a zero length out of the division below.
    if (fadeLength <= 0 || e.state.weight == target) {
        e.state.weight = target;
        e.state.fading = false;
        if (target <= 0 && stopAtZero) stopEntry(e);
        return;
    }
    // The rate comes from the distance left, so a fade lasts fadeLength from any starting weight:
    // 0.4 to 1 in 0.3 s gives 2 per second.
    e.state.fadeRate = std::fabs(target - e.state.weight) / fadeLength;
    e.state.fading = true;
}

// Takes over its layer at full weight and cancels a running fade, while clips on other layers play
// on. A clip that is already running is not rewound. An unknown name returns false before anything
// has changed.
bool Animation::play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0) return false;
    Entry& target = *entries_[static_cast<std::size_t>(i)];
    for (auto& e : entries_)
        if (e.get() != &target && e->state.layer == target.state.layer && e->state.enabled) stopEntry(*e);
    if (!target.state.enabled || target.finishing) target.state.time = 0;
    target.finishing = false;
    target.state.enabled = true;
    target.state.weight = 1;
    target.state.fading = false;
    return true;
}

bool Animation::play() { return clip && play(clip->name); }

// The rest of the layer fades from its present weights and stops at zero. A target that is still
// running, even one on its way out, keeps its time and climbs from its present weight, so the pose
// does not jump.
bool Animation::crossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) return play(name);
    const int i = indexOf(name);
    if (i < 0) return false;
    Entry& target = *entries_[static_cast<std::size_t>(i)];
    for (auto& e : entries_)
        if (e.get() != &target && e->state.layer == target.state.layer && e->state.enabled) fadeTo(*e, 0, fadeLength, true);
    if (!target.state.enabled || target.finishing) {
        target.state.time = 0;
        target.state.weight = 0;
    }
    target.finishing = false;
    target.state.enabled = true;
    fadeTo(target, 1, fadeLength, false);
    return true;
}

// Changes this clip alone, unlike crossFade, so weights on a layer may add up to more than 1;
// applyPose scales them down. A weight of 0 stops a running clip after the fade and does not start
// a stopped one.
bool Animation::blend(std::string_view name, float targetWeight, float fadeLength) {
    const int i = indexOf(name);
    if (i < 0) return false;
    Entry& target = *entries_[static_cast<std::size_t>(i)];
    targetWeight = clamp01(targetWeight);
    if (!target.state.enabled || target.finishing) {
        if (targetWeight <= 0) return true;
        target.state.time = 0;
        target.state.weight = 0;
    }
    target.finishing = false;
    target.state.enabled = true;
    fadeTo(target, targetWeight, fadeLength, true);
    return true;
}

// Notes the clips playing now, on all layers, and the time each must reach. A clip outside that
// list does not delay the start if it begins later.
bool Animation::queue(std::string_view name, float fade) {
    const int i = indexOf(name);
    if (i < 0) return false;
    Queued q{i, fade, {}};
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = *entries_[k];
        if (!e.state.enabled || e.finishing) continue;
        const float len = e.state.length();
        float end = len;
        // A repeating clip is waited for until its next multiple of the length: at 3.2 s in a 2 s
        // loop that is (1 + 1) * 2 = 4. For ping-pong this is the next turn, not the full way
        // there and back.
        if (loops(e.state) && len > 0) end = (std::floor(e.state.time / len) + 1) * len;
        q.waits.emplace_back(static_cast<int>(k), end);
    }
    if (q.waits.empty())
        startQueued(q);
    else
        queue_.push_back(std::move(q));
    return true;
}

// A negative fade tells startQueued to call play, which is why crossFadeQueued raises negative
// lengths to 0.
bool Animation::playQueued(std::string_view name) { return queue(name, -1); }
bool Animation::crossFadeQueued(std::string_view name, float fadeLength) { return queue(name, std::max(fadeLength, 0.0f)); }

void Animation::startQueued(const Queued& q) {
    Entry& e = *entries_[static_cast<std::size_t>(q.entry)];
    // A queued clip starts from its beginning, also when it is the clip that just ended.
    if (e.state.enabled && !e.finishing) {
        e.state.time = 0;
    } else {
        // Marked as stopped, the clip gets a fresh start from play or crossFade, with a cross-fade
        // rising from weight 0. In the branch above it keeps its weight and fades on from there.
        e.finishing = false;
        e.state.enabled = false;
    }
    if (q.fade < 0)
        play(e.state.name);
    else
        crossFade(e.state.name, q.fade);
}

void Animation::stop() {
    for (auto& e : entries_) stopEntry(*e);
    queue_.clear();
}

// The queue is kept, so an item waiting for this clip finds that wait over at the next advance.
void Animation::stop(std::string_view name) {
    const int i = indexOf(name);
    if (i >= 0) stopEntry(*entries_[static_cast<std::size_t>(i)]);
}

// A clip that is fading out, or holding its last frame in a mode other than Once, still counts as
// playing.
bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->state.enabled; });
}

void Animation::sample(float deltaTime) {
    advance(deltaTime);
    applyPose();
    for (auto& e : entries_)
        if (e->finishing) stopEntry(*e);
}

void Animation::advance(float dt) {
    for (auto& p : entries_) {
        Entry& e = *p;
        AnimationState& s = e.state;
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        if (!loops(s) && s.effectiveWrap() == ClipWrap::Once) {
            const float len = s.length();
            // Overshoot is cut so that the last pose is the exact end: 0.99 + 0.02 in a 1 s clip
            // becomes 1. The entry stays enabled while finishing is set, because applyPose skips
            // disabled ones; sample stops it afterwards.
            if (s.speed >= 0 && s.time >= len) {
                s.time = len;
                e.finishing = true;
            } else if (s.speed < 0 && s.time <= 0) {
                s.time = 0;
                e.finishing = true;
            }
        }
        if (s.fading) {
            s.weight = moveTowards(s.weight, s.fadeTarget, s.fadeRate * dt);
            // Steps of a fade add up with rounding; a hair from the target is the target.
            if (std::fabs(s.weight - s.fadeTarget) <= 1e-5f) s.weight = s.fadeTarget;
            if (s.weight == s.fadeTarget) {
                s.fading = false;
                if (s.weight <= 0 && s.stopWhenFaded) stopEntry(e);
            }
        }
    }
    // Queued clips whose waits are over start, in the order they were queued.
    for (std::size_t qi = 0; qi < queue_.size();) {
        bool ready = true;
        for (const auto& [entry, end] : queue_[qi].waits) {
            const Entry& e = *entries_[static_cast<std::size_t>(entry)];
            if (e.state.enabled && !e.finishing && e.state.time < end) {
                ready = false;
                break;
            }
        }
        if (!ready) {
            ++qi;
            continue;
        }
        // Copied because the erase destroys the item; qi then already stands at the next one. The
        // times have been moved by now, so a clip started here begins this frame at 0.
        const Queued q = queue_[qi];
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(qi));
        startQueued(q);
    }
}

// The rest pose is recorded once, when a clip first needs the transform, and shared by all
// entries. It fills in for components without a curve and for missing weight.
int Animation::targetFor(Transform& t) {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].transform.get() == &t) return static_cast<int>(i);
    Target tg;
    tg.transform = &t;
    tg.rest[0] = t.localPosition();
    tg.rest[1] = t.localEuler();
    tg.rest[2] = t.localScale();
    tg.restRotation = t.localRotation();
    targets_.push_back(tg);
    return static_cast<int>(targets_.size()) - 1;
}

void Animation::resolve(Entry& e) {
    e.resolved = true;
    e.bindings.clear();
    if (!e.state.clip) return;
    for (const ClipCurve& c : e.state.clip->curves) {
        Transform* t = c.path.empty() ? &transform() : transform().find(c.path);
        if (!t) {
            // The set remembers each pair of clip and path, so a missing object is logged once and
            // not again when the clip is resolved anew.
            if (reportedPaths_.emplace(e.state.clip->name, c.path).second)
                world().log().error("Animation on '" + object().path() + "': clip \"" + e.state.clip->name +
                                    "\" names \"" + c.path + "\", which does not exist; its curves there are left out");
            continue;
        }
        // Properties are numbered in threes, by group (position, Euler angles, scale) and then by
        // axis: 7 gives group 2, component 1, the y scale.
        const int p = static_cast<int>(c.property);
        e.bindings.push_back({targetFor(*t), p / 3, p % 3, &c, 0});
    }
    // applyPose reads each target's group as one unbroken run, which this order provides. Being
    // stable, it lets the later of two curves for the same component win.
    std::stable_sort(e.bindings.begin(), e.bindings.end(), [](const Binding& a, const Binding& b) {
        return a.target != b.target ? a.target < b.target : a.group < b.group;
    });
}

void Animation::applyPose() {
    // Playing clips by layer, highest first (equal layers in the order they were added).
    order_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.state.enabled || e.state.weight <= 0 || !e.state.clip) continue;
        // Resolving may add targets, so it has to happen before the slots are counted below.
        if (!e.resolved) resolve(e);
        order_.push_back(static_cast<int>(i));
    }
    if (order_.empty()) return;
    const auto higherLayer = [this](int a, int b) {
        return entries_[static_cast<std::size_t>(a)]->state.layer > entries_[static_cast<std::size_t>(b)]->state.layer;
    };
    // Insertion sort: a handful of clips, already in order unless layers differ; no allocation.
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && higherLayer(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
    const std::size_t slots = targets_.size() * 3;
    if (final_.size() != slots) {
        final_.resize(slots);
        layer_.resize(slots);
    }
    // layer_ needs no such reset: a slot that took part has a weight above 0, and closeLayer
    // clears those.
    std::fill(final_.begin(), final_.end(), Accum{});

    auto closeLayer = [&] {
        for (std::size_t k = 0; k < slots; ++k) {
            Accum& l = layer_[k];
            if (l.weight <= 0) continue;
            Accum& f = final_[k];
            // Higher layers are served first and lower ones share what is left of 1. If a higher
            // layer took 0.25 and this one sums to 1.5, it gets 0.75, so its values are scaled by
            // 0.5.
            const float take = std::min(l.weight, 1.0f - f.weight);
            if (take > 0) {
                const float scale = take / l.weight;
                f.value += l.value * scale;
                f.rotation = {f.rotation.x + l.rotation.x * scale, f.rotation.y + l.rotation.y * scale,
                              f.rotation.z + l.rotation.z * scale, f.rotation.w + l.rotation.w * scale};
                f.weight += take;
            }
            l = Accum{};
        }
    };

    int currentLayer = entries_[static_cast<std::size_t>(order_.front())]->state.layer;
    for (int idx : order_) {
        Entry& e = *entries_[static_cast<std::size_t>(idx)];
        if (e.state.layer != currentLayer) {
            closeLayer();
            currentLayer = e.state.layer;
        }
        const float t = sampleTime(e.state);
        const float w = e.state.weight;
        const std::size_t n = e.bindings.size();
        for (std::size_t b = 0; b < n;) {
            const Binding& first = e.bindings[b];
            const Target& tg = targets_[static_cast<std::size_t>(first.target)];
            // Starting from rest keeps axes without a curve in place: a clip that moves only y
            // still supplies the resting x and z.
            Vec3 v = tg.rest[first.group];
            for (; b < n && e.bindings[b].target == first.target && e.bindings[b].group == first.group; ++b)
                v[e.bindings[b].component] = evaluateNear(*e.bindings[b].curve, t, e.bindings[b].hint);
            Accum& a = layer_[static_cast<std::size_t>(first.target) * 3 + static_cast<std::size_t>(first.group)];
            if (first.group == 1) {
                Quat q = Quat::euler(v);
                // q and -q are the same rotation, but summed with opposite signs they would cancel
                // out. Turning each towards the rest rotation keeps the blend on one side.
                if (Quat::dot(q, tg.restRotation) < 0) q = {-q.x, -q.y, -q.z, -q.w};
                a.rotation = {a.rotation.x + q.x * w, a.rotation.y + q.y * w, a.rotation.z + q.z * w, a.rotation.w + q.w * w};
            } else {
                a.value += v * w;
            }
            a.weight += w;
        }
    }
    closeLayer();

    for (std::size_t ti = 0; ti < targets_.size(); ++ti) {
        Transform* t = targets_[ti].transform.get();
        if (!t) continue;
        const Target& tg = targets_[ti];
        for (int g = 0; g < 3; ++g) {
            const Accum& f = final_[ti * 3 + static_cast<std::size_t>(g)];
            // A group that no playing clip drives is not written, so other code can move it
            // freely.
            if (f.weight <= 0) continue;
            // Weight short of 1 is made up from the rest pose: a lone clip at 0.25 is mixed with
            // 0.75 of rest. A sum rounded slightly above 1 adds none.
            const float rest = f.weight < 1 ? 1 - f.weight : 0;
            if (g == 1) {
                const Quat& r = tg.restRotation;
                t->setLocalRotation({f.rotation.x + r.x * rest, f.rotation.y + r.y * rest, f.rotation.z + r.z * rest,
                                     f.rotation.w + r.w * rest});
            } else {
                const Vec3 v = f.value + tg.rest[g] * rest;
                if (g == 0)
                    t->setLocalPosition(v);
                else
                    t->setLocalScale(v);
            }
        }
    }
}

}  // namespace shadeon
