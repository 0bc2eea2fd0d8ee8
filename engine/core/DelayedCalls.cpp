/*
 * Keeps scheduled calls in one vector, in the order they were made, and runs the due ones from
 * runDue(). Handlers may schedule or cancel while a pass is running, so cancelling only marks an
 * entry, and entries are erased only once the pass is over. Until then size() still counts the
 * cancelled ones.
 */
#include "core/DelayedCalls.h"

#include <algorithm>
#include <exception>

#include "core/Component.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace shadeon {

bool DelayedCalls::schedule(Component& owner, std::string_view handler, double delay, double interval) {
    const HandlerInfo* h = owner.classInfo().findHandler(handler);
    if (!h) {
        log_.error("Delayed call '" + std::string(handler) + "' not found on " + owner.classInfo().name + " of '" +
                   owner.object().path() + "'");
        return false;
    }
    if (!owner.object().activeInHierarchy()) {
        log_.error("Cannot schedule '" + std::string(handler) + "' of " + owner.classInfo().name +
                   " on inactive object '" + owner.object().path() + "'");
        return false;
    }
    // runDue() invokes handlers with an empty argument, so one that expects a value is refused
    // here.
    if (h->argKind != HandlerArgKind::None) {
        log_.error("Delayed call '" + std::string(handler) + "' of " + owner.classInfo().name +
                   " takes an argument; delayed calls take none");
        return false;
    }
    // A negative delay counts as zero. The frame number is stored so that even a zero delay waits
    // for a later frame.
    calls_.push_back({Ref<Component>(&owner), &owner, h, time_.gameTime() + std::max(0.0, delay), interval,
                      time_.frameCount(), false});
    return true;
}

// Marks instead of erasing, since a handler may call this while runDue() is stepping through the
// vector by index.
void DelayedCalls::cancel(const Component& owner) {
    for (Call& c : calls_)
        if (c.ownerKey == &owner) c.cancelled = true;
}

void DelayedCalls::cancel(const Component& owner, std::string_view handler) {
    for (Call& c : calls_)
        if (c.ownerKey == &owner && c.handler->name == handler) c.cancelled = true;
}

bool DelayedCalls::isPending(const Component& owner) const {
    // The reference is tested besides the address, so an entry whose owner is gone does not count
    // even if another component now has that address.
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerKey == &owner && c.owner.get(); });
}

bool DelayedCalls::isPending(const Component& owner, std::string_view handler) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == &owner && c.owner.get() && c.handler->name == handler;
    });
}

void DelayedCalls::runDue() {
    // A handler that calls runDue() gets an immediate return; a nested pass would erase entries
    // under the outer loop.
    if (calls_.empty() || running_) return;
    running_ = true;
    const int64_t frame = time_.frameCount();
    const double now = time_.gameTime();
    // Calls scheduled by a handler run in a later pass: only the ones present now are visited.
    const std::size_t count = calls_.size();
    // Entries are reached by index each time, because a handler that schedules a call may make the
    // vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled || calls_[i].stamp >= frame || now + Time::kTolerance < calls_[i].due) continue;
        Component* owner = calls_[i].owner.get();
        const HandlerInfo* handler = calls_[i].handler;
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        // Updated before the handler runs, so a one-shot call is no longer pending inside its own
        // handler. A repeat counts from its due time, not from now, and so does not drift: due 1.0
        // with interval 0.5, run at 1.2, is next due at 1.5.
        if (calls_[i].interval >= 0) calls_[i].due += std::max(calls_[i].interval, 1e-6);
        else calls_[i].cancelled = true;
        // The handler may destroy its owner: only the class is named afterwards.
        const ClassInfo& cls = owner->classInfo();
        // An exception that escaped would leave running_ set, and every later pass would return at
        // once.
        try {
            handler->invoke(*owner, {});
        } catch (const std::exception& e) {
            log_.error(cls.name + "." + handler->name + " failed: " + e.what());
        } catch (...) {
            log_.error(cls.name + "." + handler->name + " failed: unknown error");
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner.get(); });
    running_ = false;
}

}  // namespace shadeon
