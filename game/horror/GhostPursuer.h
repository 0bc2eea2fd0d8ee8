#pragma once
#include <vector>

#include "anim/Animator.h"
#include "audio/AudioSource.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "horror/GhostRules.h"
#include "nav/NavAgent.h"

namespace shadeon::game {

// What the four ghost pursuers share. A ghost wanders between random points of the level; while
// it is alive and its Target is within the chase radius it shows its eyes, sets the animator
// bool "run" and steers its navigation agent to zhujue (the player object); closer still it
// screams (clips 0, 1 and 2 as one-shots, whenever audioSource is silent) and catches the player.
// Wandering hides the eyes and counts the wait down by frame time; when it goes below 0 the
// ghost draws a point (x, y, z, then the wait, from the engine's generator), clears "run" and
// steers there. Distances are between world positions; every comparison is strictly below.
//
// The animator and the navigation agent are taken from the ghost's own object before its first
// frame. Anything missing (a field left empty, a look-up that found nothing, no animator or agent,
// fewer than three clips) is skipped silently: the rest of the frame still happens, and a ghost
// without zhujue keeps its previous destination.
class GhostPursuer : public shadeon::Behaviour {
public:
    using ObjectRef = shadeon::Ref<shadeon::SceneObject>;

    ObjectRef Target;  // looked up by the tag "3 GUI Objs" before the first frame
    std::vector<shadeon::AudioClipPtr> clips;  // the first three are the scream
    shadeon::Ref<shadeon::AudioSource> audioSource;
    ObjectRef zhujue;  // the player object: the chase destination
    ObjectRef aiziji;  // switched off by a catch
    ObjectRef eyes;    // on while chasing, off while wandering

    void onStart() override;
    void onFrame() override;

    // Seconds left until the next wander pick. [Unit: s]
    float timeLeft() const { return times; }
    const GhostRules& rules() const { return *rules_; }

    static void describe(shadeon::ClassBuilder<GhostPursuer>& c) {
        c.name("GhostPursuer").base<shadeon::Behaviour>();
        c.field("Target", &GhostPursuer::Target).field("clips", &GhostPursuer::clips);
        c.field("audioSource", &GhostPursuer::audioSource).field("zhujue", &GhostPursuer::zhujue);
        c.field("aiziji", &GhostPursuer::aiziji).field("eyes", &GhostPursuer::eyes);
    }

protected:
    explicit GhostPursuer(const GhostRules& rules) : rules_(&rules), times(rules.firstWait) {}

    // Whether the ghost acts this frame.
    virtual bool alive() const = 0;
    // Marks the ghost alive and looks up its tagged objects, before the first frame.
    virtual void wake() = 0;
    // What a catch does.
    virtual void catchPlayer() = 0;

    // The active object carrying `tag`, or null.
    shadeon::SceneObject* lookUp(std::string_view tag) const;
    static void setActive(shadeon::SceneObject* o, bool active) {
        if (o) o->setActive(active);
    }

private:
    void chase(float distance);
    void wander();
    void steerTo(const shadeon::Vec3& point);
    void steerToPlayer();
    void setAnim(const char* name, bool value);

    const GhostRules* rules_;
    float times;
    shadeon::Ref<shadeon::Animator> animator_;
    shadeon::Ref<shadeon::NavAgent> agent_;
};

}  // namespace shadeon::game
