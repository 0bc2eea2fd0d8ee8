#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/AnimationClip.h"
#include "anim/AnimationState.h"
#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

class Transform;

// Clip animation of an object and its children: clips held by name, each played with its own
// time, speed, weight and layer, and blended into the transforms once per frame, after the frame
// handlers (the AnimationSystem calls sample()).
//
// Blending, per animated transform value group (position, rotation, scale of one object): layers
// from the highest down each take their clips' summed weight out of what is left of 1 (a layer
// whose weights sum to more than what is left is scaled down). When the taken weights sum to less
// than 1, the rest of the value is the pose the object had when a clip first bound to it. A value
// that no playing clip drives is left alone, so a stopped clip leaves its last pose.
//
// A clip curve whose path names no object below this one is reported in the log once per clip
// and path; the clip's other curves still play.
class Animation : public Component {
public:
    // Played when enabled with playAutomatically; also added under its name.
    AnimationClipPtr clip;
    // Added under their own names when the object is created.
    std::vector<AnimationClipPtr> clips;
    bool playAutomatically = true;

    // Adds (or replaces) the clip under `name` (its own name when empty). A null clip is ignored.
    void addClip(AnimationClipPtr clip, std::string name = {});
    int clipCount() const { return static_cast<int>(entries_.size()); }
    // The playing state of the clip added under `name`, or null.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    // Plays the clip at full weight at once and stops the other clips of its layer. A clip that is
    // already playing keeps its time. False when no clip has that name.
    bool play(std::string_view name);
    // Plays `clip` (the default clip).
    bool play();
    // Fades the clip in to weight 1 and the other clips of its layer out to 0, each reaching its
    // target after fadeLength seconds; the faded-out clips stop. [Unit: s]
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    // Fades the clip toward targetWeight over fadeLength seconds, leaving the others playing; a
    // clip blended to 0 stops when it gets there.
    bool blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
    // Play or crossFade once every clip playing now has ended: a clip that plays once or clamps
    // at its end, at its end; a looping one, at the end of its current pass.
    bool playQueued(std::string_view name);
    bool crossFadeQueued(std::string_view name, float fadeLength = 0.3f);
    // Stops every clip (or one) and drops the queue: weight 0, time 0.
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;

    // One frame: advances times, fades and the queue by deltaTime, then writes the blended pose.
    // [Unit: s]
    void sample(float deltaTime);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<Animation>& c) {
        c.name("Animation");
        c.field("clip", &Animation::clip).field("clips", &Animation::clips);
        c.field("playAutomatically", &Animation::playAutomatically);
    }

private:
    struct Binding {
        int target;
        int group;      // 0 position, 1 rotation, 2 scale
        int component;  // x, y, z
        const ClipCurve* curve;
        int hint;  // the key segment used last; frames mostly stay in it or move to the next
    };
    struct Entry {
        AnimationState state;
        std::vector<Binding> bindings;  // sorted by (target, group)
        bool resolved = false;
        bool finishing = false;  // a once-clip that reached its end this frame
    };
    struct Target {
        Ref<Transform> transform;
        Vec3 rest[3];  // position, Euler angles, scale as first bound
        Quat restRotation;
    };
    struct Queued {
        int entry;
        float fade;  // < 0: play
        std::vector<std::pair<int, float>> waits;  // (entry, time at which it counts as ended)
    };
    struct Accum {
        float weight = 0;
        Vec3 value;
        Quat rotation{0, 0, 0, 0};
    };

    int indexOf(std::string_view name) const;
    void stopEntry(Entry& e);
    void fadeTo(Entry& e, float target, float fadeLength, bool stopAtZero);
    bool queue(std::string_view name, float fade);
    void startQueued(const Queued& q);
    void resolve(Entry& e);
    int targetFor(Transform& t);
    void advance(float dt);
    void applyPose();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Queued> queue_;
    std::vector<Target> targets_;
    std::set<std::pair<std::string, std::string>> reportedPaths_;
    // Scratch space of applyPose, kept to avoid allocating every frame.
    std::vector<Accum> final_, layer_;
    std::vector<int> order_;
};

}  // namespace shadeon
