#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace shadeon::game {

// One class-wide event of the controls kit: an ordered multicast list of callbacks, each the
// pair (target object, handler). Two callbacks are equal when both parts are. Adding appends;
// removing takes out the most recently added equal entry (absent: nothing happens).
//
// A raise calls the subscribers as the list stood when it began. Its calls run inside one guard
// that catches and discards whatever a subscriber throws, so an error stops the remaining calls
// of that raise only. invoke() makes the same calls without the guard, for events whose errors
// belong to the caller (the generic agent's own events).
template <class... Args>
class KitEvent {
public:
    template <class T>
    void add(T* target, void (T::*handler)(Args...)) {
        entries_.push_back(makeEntry(target, handler));
    }

    template <class T>
    void remove(T* target, void (T::*handler)(Args...)) {
        const Entry probe = makeEntry(target, handler);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->target == probe.target && it->type == probe.type && it->handler == probe.handler) {
                entries_.erase(std::next(it).base());
                return;
            }
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // Returns false when a subscriber failed (the rest of the raise was skipped).
    bool raise(Args... args) const {
        try {
            invoke(args...);
        } catch (...) {
            return false;
        }
        return true;
    }

    // Calls every subscriber in order; an error leaves the raise and reaches the caller.
    void invoke(Args... args) const {
        const std::vector<Entry> calls = entries_;
        for (const Entry& e : calls) e.call(args...);
    }

private:
    using HandlerBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* target;
        const std::type_info* type;
        HandlerBytes handler;
        std::function<void(Args...)> call;
    };

    template <class T>
    static Entry makeEntry(T* target, void (T::*handler)(Args...)) {
        static_assert(sizeof(handler) <= sizeof(HandlerBytes));
        Entry e{target, &typeid(T), {}, [target, handler](Args... a) { (target->*handler)(a...); }};
        std::memcpy(e.handler.data(), &handler, sizeof(handler));
        return e;
    }

    std::vector<Entry> entries_;
};

}  // namespace shadeon::game
