/*
 * Runs coroutines in steps: a started routine gets a record, runs until it awaits something, and
 * is parked on one of three wait lists until the matching pass resumes it. Awaiters reach the
 * scheduler through the record pointer in the promise, so that pointer has to be set before the
 * first step. List entries hold an index and a generation instead of a pointer, so stopping a
 * routine leaves its entries in place and a later pass skips them. A nested routine shares its
 * root's record, whose leaf names the coroutine to resume.
 */
#include "core/RoutineScheduler.h"

#include <string>

#include "core/Component.h"
#include "core/Log.h"
#include "core/PoolAllocator.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace shadeon {

// ---- Routine (the coroutine type)

void* Routine::promise_type::operator new(std::size_t size) { return detail::poolAllocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { detail::poolFree(frame, size); }

Routine& Routine::operator=(Routine&& o) noexcept {
    // A self-move would otherwise destroy the frame it is meant to keep.
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning the nested handle starts it in place of the awaiting routine, without deepening the
// call stack. The leaf moves along, so later waits resume the nested routine and not the one
// awaiting it.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    RoutineRecord* record = awaiting.promise().record;
    handle_.promise().record = record;
    handle_.promise().continuation = awaiting;
    if (record) record->leaf = handle_;
    return handle_;
}

// An error in a nested routine surfaces at the co_await, where the awaiting routine may catch it.
// Uncaught, it climbs level by level to the root's promise.
void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.record) p.record->leaf = p.continuation;
        return p.continuation;
    }
    // A root has nobody to continue, so control drops back to resume(), which then sees it as
    // done.
    return std::noop_coroutine();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineRecord* record = h.promise().record;
    if (record) record->scheduler->park(*record, kind, amount);
}

void detail::UntilAwaiter::await_suspend(Routine::Handle h) {
    RoutineRecord* record = h.promise().record;
    if (record) record->scheduler->parkUntil(*record, std::move(predicate));
}

// ---- scheduler

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 0; i < recordCount_; ++i)
        if (RoutineRecord& r = record(i); r.root) r.root.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    const RoutineId id = add(owner, std::move(routine));
    runFirstStep(id);
    return id;
}

// A refused routine yields an id of generation 0, and its unstarted frame is destroyed with the
// parameter.
RoutineId RoutineScheduler::add(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.object().activeInHierarchy()) {
        log_.error("Cannot start a routine of " + owner.classInfo().name + " on inactive object '" +
                   owner.object().path() + "'");
        return {};
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = recordCount_++;
        // Index 1024 is the first to need a second block (1024 >> 10 = 1). Adding a block moves no
        // existing record, so the pointers held in promises stay good.
        if ((index >> kBlockBits) >= blocks_.size()) blocks_.push_back(std::make_unique<RoutineRecord[]>(kBlockSize));
        record(index).index = index;
    }
    RoutineRecord& r = record(index);
    r.scheduler = this;
    r.owner = &owner;
    r.root = routine.release();
    r.root.promise().record = &r;
    r.leaf = r.root;
    r.running = false;
    r.stopRequested = false;
    r.wait = RoutineWait::None;
    // 0 marks an invalid id, so the counter skips it when it wraps.
    if (++r.generation == 0) ++r.generation;
    ++live_;
    return RoutineId{index, r.generation};
}

void RoutineScheduler::runFirstStep(RoutineId id) {
    RoutineRecord* r = lookup({id.index, id.generation});
    // The routine may have been stopped, or already stepped, since add(); either way nothing runs
    // here.
    if (r && !r->running && r->wait == RoutineWait::None) resume(*r);
}

RoutineRecord* RoutineScheduler::lookup(Entry e) {
    if (e.index >= recordCount_) return nullptr;
    RoutineRecord& r = record(e.index);
    return (r.generation == e.generation && r.root) ? &r : nullptr;
}

// A routine that has been asked to stop counts as ended, even while its current step is still
// running.
bool RoutineScheduler::isRunning(RoutineId id) const {
    if (!id.valid() || id.index >= recordCount_) return false;
    const RoutineRecord& r = record(id.index);
    return r.generation == id.generation && r.root && !r.stopRequested;
}

void RoutineScheduler::stop(RoutineId id) {
    RoutineRecord* r = lookup({id.index, id.generation});
    if (!r) return;
    // A frame cannot be destroyed while its own code is executing, so resume() releases it once
    // control is back.
    if (r->running) {
        r->stopRequested = true;  // ends when it next suspends
        return;
    }
    release(*r);
}

void RoutineScheduler::release(RoutineRecord& r) {
    // The record is emptied and back on the free list before the frame goes, because destructors
    // run by destroy() may call the scheduler and even reuse this record. Nothing may touch r
    // after that call.
    Routine::Handle root = r.root;
    r.root = {};
    r.leaf = {};
    if (r.hasPredicate) {
        predicates_[r.index] = nullptr;
        r.hasPredicate = false;
    }
    r.owner = nullptr;
    ++r.generation;  // invalidates queued entries and ids
    if (r.generation == 0) ++r.generation;
    --live_;
    free_.push_back(r.index);
    if (root) root.destroy();  // runs the destructors of every nested routine's locals
}

void RoutineScheduler::resume(RoutineRecord& r) {
    r.running = true;
    // Cleared before resuming, since the step itself may park and set a new wait.
    r.wait = RoutineWait::None;
    r.leaf.resume();
    r.running = false;
    // The root is tested, not the leaf: a finished nested routine has already handed control to
    // the one awaiting it. A routine that both finished and was asked to stop goes through
    // finish(), so its error is still logged.
    if (r.root.done()) finish(r);
    else if (r.stopRequested) release(r);
}

namespace {
// "Probe on 'Door/Handle'", for messages.
std::string ownerText(const RoutineRecord& r) {
    const Component* owner = r.owner.get();
    return owner ? owner->classInfo().name + " on '" + owner->object().path() + "'" : "a destroyed behaviour";
}
}  // namespace

void RoutineScheduler::finish(RoutineRecord& r) {
    // Read and logged before release(), which clears the owner and destroys the promise holding
    // the error.
    if (std::exception_ptr error = r.root.promise().error) {
        const std::string where = ownerText(r);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.error("Routine of " + where + " failed: " + e.what());
        } catch (...) {
            log_.error("Routine of " + where + " failed");
        }
    }
    release(r);
}

// A wait condition that fails ends its routine, as an error in the routine's own code would.
void RoutineScheduler::failWait(RoutineRecord& r, const char* what) {
    log_.error("Routine of " + ownerText(r) + " failed in its wait condition: " + what);
    release(r);
}

void RoutineScheduler::park(RoutineRecord& r, RoutineWait wait, double amount) {
    r.wait = wait;
    if (r.hasPredicate) {
        predicates_[r.index] = nullptr;
        r.hasPredicate = false;
    }
    const Entry e{r.index, r.generation};
    switch (wait) {
        case RoutineWait::NextFrame:
        case RoutineWait::Seconds:
        case RoutineWait::UnscaledSeconds:
        case RoutineWait::Until:
            // The passes resume only waits with an older stamp, so one begun in frame 12 is not
            // looked at before frame 13, even with an amount of 0. At game time 3.0,
            // waitSeconds(0.5) sets the deadline to 3.5.
            r.stamp = time_.frameCount();
            r.deadline = wait == RoutineWait::Seconds           ? time_.gameTime() + amount
                         : wait == RoutineWait::UnscaledSeconds ? time_.unscaledTime() + amount
                                                                : 0;
            frameWaits_.push_back(e);
            break;
        case RoutineWait::FixedStep:
            r.stamp = time_.fixedStepCount();
            fixedWaits_.push_back(e);
            break;
        case RoutineWait::EndOfFrame:
            // No stamp is needed: the end-of-frame pass takes whatever was queued before it began.
            endWaits_.push_back(e);
            break;
        case RoutineWait::None:
            break;
    }
}

void RoutineScheduler::parkUntil(RoutineRecord& r, std::function<bool()> predicate) {
    // Has to come first, as park() drops any condition stored for the record. An empty function
    // leaves hasPredicate false, and the wait then ends at the next frame's pass.
    park(r, RoutineWait::Until, 0);
    if (predicates_.size() <= r.index) predicates_.resize(r.index + 1);
    predicates_[r.index] = std::move(predicate);
    r.hasPredicate = static_cast<bool>(predicates_[r.index]);
}

void RoutineScheduler::resumeFrameWaits() {
    // Resumed routines may park again (on frameWaits_), so the pass works on a detached list.
    pending_.clear();
    pending_.swap(frameWaits_);
    keep_.clear();
    const int64_t frame = time_.frameCount();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        prefetchAhead(i);
        const Entry e = pending_[i];
        RoutineRecord* r = lookup(e);
        // Stopped or ended since it was queued; the entry simply disappears.
        if (!r) continue;
        bool ready = false;
        if (r->stamp < frame) {
            switch (r->wait) {
                case RoutineWait::NextFrame: ready = true; break;
                case RoutineWait::Seconds: ready = time_.gameTime() + Time::kTolerance >= r->deadline; break;
                case RoutineWait::UnscaledSeconds: ready = time_.unscaledTime() + Time::kTolerance >= r->deadline; break;
                case RoutineWait::Until: {
                    if (!r->hasPredicate) {
                        ready = true;
                        break;
                    }
                    // Called from a local: the condition may start or stop routines, which
                    // may store or drop conditions.
                    std::function<bool()> check = std::move(predicates_[r->index]);
                    // A moved-from function may still hold something, and the emptiness test below
                    // depends on this slot being clear.
                    predicates_[r->index] = nullptr;
                    const char* failure = nullptr;
                    std::string message;
                    try {
                        ready = check();
                    } catch (const std::exception& error) {
                        message = error.what();
                        failure = message.c_str();
                    } catch (...) {
                        failure = "unknown error";
                    }
                    // The condition may have stopped this very routine, so the record is looked up
                    // again before use.
                    r = lookup(e);
                    if (!r) continue;
                    if (failure) {
                        failWait(*r, failure);
                        continue;
                    }
                    // Put back even when the condition held; the next park() or release() discards
                    // it.
                    if (r->hasPredicate && !predicates_[r->index]) predicates_[r->index] = std::move(check);
                    break;
                }
                default: break;
            }
        }
        if (ready) resume(*r);
        else keep_.push_back(e);
    }
    // Waits that stay keep their order, ahead of those that began during this pass.
    if (!keep_.empty()) {
        // With A and B still waiting and C parked during the pass, the list becomes A, B, C. If
        // nothing was kept, frameWaits_ already holds just the new waits.
        keep_.insert(keep_.end(), frameWaits_.begin(), frameWaits_.end());
        frameWaits_.swap(keep_);
    }
}

// Long wait lists outgrow the caches: the records a few entries ahead, and the frames of those
// a little nearer, are fetched while the current one runs.
void RoutineScheduler::prefetchAhead(std::size_t i) const {
    constexpr std::size_t kRecordsAhead = 16, kFramesAhead = 8;
    // A record requested 16 entries ahead has had eight turns to arrive by the time its leaf and
    // owner are read below. Near the end of the list there is nothing left to fetch.
    if (i + kRecordsAhead < pending_.size() && pending_[i + kRecordsAhead].index < recordCount_)
        __builtin_prefetch(&record(pending_[i + kRecordsAhead].index));
    if (i + kFramesAhead < pending_.size() && pending_[i + kFramesAhead].index < recordCount_) {
        const RoutineRecord& ahead = record(pending_[i + kFramesAhead].index);
        if (void* frame = ahead.leaf.address()) __builtin_prefetch(frame);
        // Routines mostly work on their owner's fields: its first lines come along.
        if (const Component* owner = ahead.owner.get()) {
            __builtin_prefetch(owner);
            __builtin_prefetch(reinterpret_cast<const char*>(owner) + 64);
        }
    }
}

void RoutineScheduler::resumeFixedWaits() {
    pending_.clear();
    pending_.swap(fixedWaits_);
    keep_.clear();
    const int64_t step = time_.fixedStepCount();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        prefetchAhead(i);
        const Entry e = pending_[i];
        RoutineRecord* r = lookup(e);
        if (!r) continue;
        // A wait begun at step 7 is kept while the count is 7 and resumed once it reaches 8.
        if (r->stamp < step) resume(*r);
        else keep_.push_back(e);
    }
    if (!keep_.empty()) {
        keep_.insert(keep_.end(), fixedWaits_.begin(), fixedWaits_.end());
        fixedWaits_.swap(keep_);
    }
}

void RoutineScheduler::resumeEndOfFrameWaits() {
    pending_.clear();
    // Routines that wait for the end of the frame again land in the emptied list, so they resume
    // at the next call and cannot keep this loop going.
    pending_.swap(endWaits_);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        prefetchAhead(i);
        if (RoutineRecord* r = lookup(pending_[i])) resume(*r);
    }
}

}  // namespace shadeon
