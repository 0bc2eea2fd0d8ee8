/*
 * Runs a world for a number of frames and notes what a map of it needs. recordRun steps the world
 * and calls afterFrame after each step, which adds to the paths and compares the present state
 * with what it kept from earlier frames to find events. Volumes, ghosts and doors are told apart
 * by their object path, so objects sharing a path are treated as one. The recorder reads the world
 * and does not change its objects.
 */
#include "map/RunRecord.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "doors/DoorRotation.h"
#include "horror/GhostPursuer.h"
#include "horror/StoryTrigger.h"
#include "physics/BoxCollider.h"
#include "core/Application.h"
#include "physics/CharacterController.h"

using namespace shadeon::game;

namespace shadeon::app::map {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

bool insideBox(const BoxCollider& box, Vec3 p) {
    const Vec3 local = box.object().transform().inverseTransformPoint(p) - box.center();
    const Vec3 half = box.size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

// The angle between two rotations, in degrees.
float angleBetween(Quat a, Quat b) {
    // The absolute value is needed because q and -q are the same rotation, and the cap at 1
    // because rounding could push acos out of its domain. A quarter turn has a dot product of
    // 0.7071, so 2 * 45 = 90 degrees.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, d)) * 57.29578f;
}

}  // namespace

void RunRecorder::afterFrame(double time) {
    record_.seconds = time;
    CharacterController* controller = world_.findComponent<CharacterController>();
    if (controller) {
        const Vec3 p = controller->object().transform().position();
        if (record_.player.name.empty()) record_.player.name = controller->object().path();
        record_.player.points.push_back({p, time});
        // Must come before lastPlayer_ is overwritten. The catch test below then uses where the
        // player stood a frame ago, so a move made in the catching frame itself does not spoil it.
        beforeLast_ = lastPlayer_;
        lastPlayer_ = p;
        // Story and scare volumes the player's centre entered this frame.
        std::vector<std::string> now;
        for (StoryTrigger* story : world_.findComponents<StoryTrigger>()) {
            BoxCollider* box = story->object().getComponent<BoxCollider>();
            if (!box || !box->isTrigger() || !insideBox(*box, p)) continue;
            const std::string path = story->object().path();
            now.push_back(path);
            // Recorded only on the change from outside to inside. Starting the run in a volume
            // counts as entering, and so does coming back after leaving.
            if (!contains(inside_, path)) record_.events.push_back({MapEvent::Kind::Story, p, time, path});
        }
        // Replaced after the loop, because the loop still compares against the previous frame.
        inside_ = now;
    }
    // Ghosts seen once stay watched: a catch may switch the ghost itself off.
    for (GhostPursuer* ghost : world_.findComponents<GhostPursuer>())
        if (std::none_of(ghosts_.begin(), ghosts_.end(), [&](const Ref<GhostPursuer>& g) { return g.get() == ghost; }))
            ghosts_.emplace_back(ghost);
    for (const Ref<GhostPursuer>& watched : ghosts_) {
        GhostPursuer* ghost = watched.get();
        if (!ghost) continue;
        const std::string path = ghost->object().path();
        auto it = std::find_if(record_.ghosts.begin(), record_.ghosts.end(), [&](const MapPath& g) { return g.name == path; });
        if (it == record_.ghosts.end()) {
            record_.ghosts.push_back({path, {}});
            // push_back may move the elements, so the iterator is taken afresh.
            it = record_.ghosts.end() - 1;
        }
        const Vec3 at = ghost->object().transform().position();
        // An inactive ghost adds no point, but its marker is still checked below.
        if (ghost->object().activeInHierarchy()) it->points.push_back({at, time});
        SceneObject* marker = ghost->aiziji;
        const bool alive = marker && marker->activeSelf();
        if (alive && !contains(aliveLast_, path)) aliveLast_.push_back(path);
        // The marker must have been seen on first, so one that starts off gives no event. The path
        // is erased even if the distance test fails, so one switch-off is judged once; switching
        // on again arms it anew.
        if (!alive && contains(aliveLast_, path)) {
            aliveLast_.erase(std::find(aliveLast_.begin(), aliveLast_.end(), path));
            // A catch happens within the catch radius (of the player's feet, so measured on the
            // ground, on the ghost's storey: the player's centre stands about a metre above the
            // ghost's feet there, a storey higher 4 m more); a level switching the ghost off does
            // not count.
            if (std::hypot(at.x - beforeLast_.x, at.z - beforeLast_.z) < ghost->rules().catchRadius + 0.5f &&
                std::fabs(beforeLast_.y - at.y) < 2.0f)
                record_.events.push_back({MapEvent::Kind::Caught, beforeLast_, time, path});
        }
    }
    for (DoorRotation* leaf : world_.findComponents<DoorRotation>()) {
        const std::string path = leaf->object().path();
        if (contains(opened_, path)) continue;
        const Quat r = leaf->object().transform().rotation();
        auto start = std::find_if(leafStart_.begin(), leafStart_.end(), [&](const auto& s) { return s.first == path; });
        // The first sighting stores the rotation to compare with. leafStart_ and starts_ are
        // matched by index and must grow together.
        if (start == leafStart_.end()) {
            leafStart_.push_back({path, 0});
            starts_.push_back(r);
            continue;
        }
        if (angleBetween(starts_[static_cast<std::size_t>(start - leafStart_.begin())], r) > 5) {
            // A leaf listed here is skipped from now on, so it gives at most one event however
            // often it swings.
            opened_.push_back(path);
            record_.events.push_back({MapEvent::Kind::Door, leaf->object().transform().position(), time, path});
        }
    }
}

RunRecord recordRun(World& world, int frames, double fps) {
    RunRecorder recorder(world);
    const double dt = 1.0 / fps;
    for (int frame = 0; frame < frames; ++frame) {
        world.step(dt);
        // Multiplying instead of summing dt keeps rounding errors from piling up. At 60 fps, frame
        // 1799 ends at 30 s.
        recorder.afterFrame((frame + 1) * dt);
        // Checked after recording, so the frame that asked to quit is part of the record.
        if (world.app().quitRequested()) break;
    }
    // record() returns a reference, so without the move the whole record would be copied.
    return std::move(recorder.record());
}

}  // namespace shadeon::app::map
