#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Ref.h"
#include "core/Routine.h"

namespace shadeon {

class Component;
class Log;
class Time;

// One started routine. The fields every resume reads and writes come first, so that a record
// fills one cache line; a wait's condition is kept beside the records (few routines have one).
struct alignas(64) RoutineRecord {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, which is the one waiting
    double deadline = 0;
    int64_t stamp = 0;  // frame or fixed step in which the wait began
    uint32_t index = 0;
    uint32_t generation = 0;
    RoutineWait wait = RoutineWait::None;
    bool running = false;
    bool stopRequested = false;
    bool hasPredicate = false;  // a condition is stored for this record
    RoutineScheduler* scheduler = nullptr;
    Ref<Component> owner;  // reads as null once the owner is destroyed
};

// Runs the per-frame routines of one world: starts them, parks them on their waits and resumes
// them at the right point of the frame, in the order in which they began to wait.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once. The owner must be active.
    RoutineId start(Component& owner, Routine routine);
    // start() in two halves, so the owner can note the id before the first step runs (that step
    // may already end the owner's object): add() registers, runFirstStep() runs the first step.
    RoutineId add(Component& owner, Routine routine);
    void runFirstStep(RoutineId id);
    // Stops a routine; a routine that stops itself ends at its next wait.
    void stop(RoutineId id);
    bool isRunning(RoutineId id) const;
    std::size_t runningCount() const { return live_; }

    // Frame points: after the frame steps; after each fixed step; at the end of the frame.
    void resumeFrameWaits();
    void resumeFixedWaits();
    void resumeEndOfFrameWaits();

    // Called by the wait awaiters.
    void park(RoutineRecord& record, RoutineWait wait, double amount);
    void parkUntil(RoutineRecord& record, std::function<bool()> predicate);

private:
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    // Records live in blocks that never move, so waits walk them in memory order.
    static constexpr uint32_t kBlockBits = 10;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;
    RoutineRecord& record(uint32_t index) { return blocks_[index >> kBlockBits][index & (kBlockSize - 1)]; }
    const RoutineRecord& record(uint32_t index) const { return blocks_[index >> kBlockBits][index & (kBlockSize - 1)]; }
    RoutineRecord* lookup(Entry e);
    void resume(RoutineRecord& record);
    void prefetchAhead(std::size_t i) const;
    void finish(RoutineRecord& record);
    void failWait(RoutineRecord& record, const char* what);
    void release(RoutineRecord& record);

    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<RoutineRecord[]>> blocks_;
    uint32_t recordCount_ = 0;
    std::vector<uint32_t> free_;
    std::vector<std::function<bool()>> predicates_;  // by record index, for Until waits
    std::vector<Entry> frameWaits_, fixedWaits_, endWaits_;
    std::vector<Entry> pending_, keep_;  // reused between passes
    std::size_t live_ = 0;
};

}  // namespace shadeon
