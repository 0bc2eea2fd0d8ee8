/*
 * Gives a behaviour its routines and delayed calls by passing requests to the world's schedulers.
 * The behaviour keeps only the ids of routines it started, which limits stopRoutine() to its own
 * and lets stopScheduled() end them together.
 */
#include "core/Behaviour.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {

RoutineId Behaviour::startRoutine(Routine routine) {
    RoutineScheduler& s = world().routines();
    // Drops ids of finished routines, so the list does not grow with each start.
    std::erase_if(routines_, [&](RoutineId id) { return !s.isRunning(id); });
    const RoutineId id = s.add(*this, std::move(routine));
    // A refused routine is neither noted nor stepped.
    if (!id.valid()) return id;
    // Noted before the first step, which may deactivate or destroy this behaviour's object.
    routines_.push_back(id);
    s.runFirstStep(id);
    return id;
}

void Behaviour::stopRoutine(RoutineId id) {
    if (std::find_if(routines_.begin(), routines_.end(), [&](RoutineId r) {
            // Both parts must match; an equal index alone may belong to another routine.
            return r.index == id.index && r.generation == id.generation;
        }) == routines_.end())
        return;  // not one of ours
    world().routines().stop(id);
}

void Behaviour::stopAllRoutines() {
    std::vector<RoutineId> ids;
    // Emptied first, so the loop runs over a private copy that changes to routines_ cannot
    // disturb.
    ids.swap(routines_);
    for (RoutineId id : ids) world().routines().stop(id);
}

bool Behaviour::isRoutineRunning(RoutineId id) const { return object().world().routines().isRunning(id); }

void Behaviour::callLater(std::string_view handler, float delay) { world().delayedCalls().schedule(*this, handler, delay); }

void Behaviour::callRepeating(std::string_view handler, float delay, float interval) {
    // An interval of zero or less becomes one millisecond, so the call still repeats with time in
    // between.
    world().delayedCalls().schedule(*this, handler, delay, interval > 0 ? interval : 1e-3);
}

void Behaviour::cancelCalls() { world().delayedCalls().cancel(*this); }
void Behaviour::cancelCalls(std::string_view handler) { world().delayedCalls().cancel(*this, handler); }
bool Behaviour::isCallPending() const { return object().world().delayedCalls().isPending(*this); }
bool Behaviour::isCallPending(std::string_view handler) const {
    return object().world().delayedCalls().isPending(*this, handler);
}

void Behaviour::stopScheduled() {
    stopAllRoutines();
    cancelCalls();
}

const Time& Behaviour::time() const { return object().world().time(); }
Log& Behaviour::log() const { return object().world().log(); }
Random& Behaviour::random() const { return object().world().random(); }
Application& Behaviour::app() const { return object().world().app(); }

}  // namespace shadeon
