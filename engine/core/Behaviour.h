#pragma once
#include <string_view>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "core/Routine.h"

namespace shadeon {

class Log;
class Random;
class Time;
class Application;

// A scripted component: a Component that can run per-frame routines and named delayed calls.
// Both end when the object is deactivated or destroyed.
class Behaviour : public Component {
public:
    static void describe(ClassBuilder<Behaviour>& c) { c.name("Behaviour"); }

    // Runs the routine's first step now; later steps follow its waits.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;

    // Calls the named handler (declared in describe()) after `delay` seconds of game time. The
    // object must be active.
    void callLater(std::string_view handler, float delay);
    // Then every `interval` seconds. [Limit: interval > 0]
    void callRepeating(std::string_view handler, float delay, float interval);
    void cancelCalls();
    void cancelCalls(std::string_view handler);
    bool isCallPending() const;
    bool isCallPending(std::string_view handler) const;

    void stopScheduled() override;

    // Shortcuts to the world's services.
    const Time& time() const;
    Log& log() const;
    Random& random() const;
    Application& app() const;

private:
    std::vector<RoutineId> routines_;
};

}  // namespace shadeon
