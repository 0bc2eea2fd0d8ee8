#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Ref.h"

namespace shadeon {

class Component;
class Log;
class Time;

// Named delayed calls: a component's named handler called after a delay of scaled game time,
// once or repeatedly. Calls of a component end with its object's deactivation or destruction.
class DelayedCalls {
public:
    DelayedCalls(const Time& time, Log& log) : time_(time), log_(log) {}

    // Returns false (and logs) when the class has no handler of that name or the owner's object
    // is inactive.
    // [Unit: s] delay; interval < 0 calls once.
    bool schedule(Component& owner, std::string_view handler, double delay, double interval = -1);
    void cancel(const Component& owner);
    void cancel(const Component& owner, std::string_view handler);
    bool isPending(const Component& owner) const;
    bool isPending(const Component& owner, std::string_view handler) const;

    // Calls the ones that are due, in the order they were scheduled.
    void runDue();
    std::size_t size() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        const HandlerInfo* handler;
        double due;
        double interval;
        int64_t stamp;
        bool cancelled;
    };
    const Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    bool running_ = false;
};

}  // namespace shadeon
