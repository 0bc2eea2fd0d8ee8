#pragma once
#include <string>
#include <vector>

#include "core/Ref.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {
class World;
}
namespace shadeon::game {
class GhostPursuer;
}

namespace shadeon::app::map {

// A place and a moment of a run worth marking on its map.
struct MapEvent {
    enum class Kind { Story, Door, Caught } kind;
    Vec3 where;
    double time = 0;  // [Unit: s] unscaled
    std::string what;  // the volume, door or ghost
};

struct TimedPoint {
    Vec3 p;
    double time = 0;
};

// One moving thing's path, a point a frame while it is active.
struct MapPath {
    std::string name;
    std::vector<TimedPoint> points;
};

// What a run leaves for its map: the player's and the ghosts' paths, the events, the length.
struct RunRecord {
    MapPath player;
    std::vector<MapPath> ghosts;
    std::vector<MapEvent> events;
    double seconds = 0;
};

// Watches a world frame by frame and writes what it sees into a RunRecord. The player is the
// object with the character controller; ghosts are the objects with a ghost pursuer; a story
// event is the player's centre entering a story or scare volume; a door event is a door leaf
// first turning more than 5° from where it stood; a catch is a ghost's `aiziji` being switched off.
class RunRecorder {
public:
    explicit RunRecorder(World& world) : world_(world) {}
    // Call after each frame, with the unscaled time at its end.
    void afterFrame(double time);
    RunRecord& record() { return record_; }

private:
    World& world_;
    RunRecord record_;
    std::vector<std::string> inside_;   // story volumes the player is in
    std::vector<std::string> opened_;   // door leaves that have opened
    std::vector<std::pair<std::string, float>> leafStart_;  // door leaves seen, with starts_
    std::vector<Quat> starts_;           // each leaf's first rotation
    std::vector<std::string> aliveLast_;  // ghosts whose aiziji was on last frame
    std::vector<Ref<game::GhostPursuer>> ghosts_;
    Vec3 lastPlayer_, beforeLast_;  // the player this frame and the one before
};

// Steps the world `frames` frames of 1/fps s with a recorder watching; stops early when the game quits.
RunRecord recordRun(World& world, int frames, double fps);

}  // namespace shadeon::app::map
