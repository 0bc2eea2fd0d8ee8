#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace shadeon {

class RoutineScheduler;
struct RoutineRecord;

// A per-frame routine: a C++20 coroutine that a behaviour starts. Its first step runs when it
// is started; it then waits with
//   co_await nextFrame();            after the frame steps of the next frame
//   co_await endOfFrame();           at the end of this frame (after rendering)
//   co_await waitSeconds(s);         s seconds of scaled game time (stands still at scale 0)
//   co_await waitUnscaledSeconds(s); s seconds of real time
//   co_await nextFixedStep();        after the next fixed step
//   co_await waitUntil(predicate);   checked once per frame
//   co_await otherRoutine();         runs another routine to its end
// It belongs to the behaviour that started it and stops (its frame destroyed, so locals'
// destructors run) when that behaviour's object is deactivated or destroyed.
class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the engine's pooled blocks: routines started together lie together,
        // away from the general heap's other blocks.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume();

private:
    Handle handle_;
};

// Identifies a started routine for stopRoutine(); stays harmless after the routine ended.
struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool valid() const { return generation != 0; }
};

enum class RoutineWait : uint8_t { None, NextFrame, EndOfFrame, Seconds, UnscaledSeconds, FixedStep, Until };

namespace detail {
// The plain waits: what to wait for and how long. Awaiters live in the routine's frame, so they
// stay small and hold nothing that must be built or torn down at each wait.
struct WaitAwaiter {
    RoutineWait kind;
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// A wait on a condition, checked once per frame.
struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter nextFrame() { return {RoutineWait::NextFrame, 0}; }
inline detail::WaitAwaiter endOfFrame() { return {RoutineWait::EndOfFrame, 0}; }
inline detail::WaitAwaiter nextFixedStep() { return {RoutineWait::FixedStep, 0}; }
// [Unit: s] of scaled game time.
inline detail::WaitAwaiter waitSeconds(double seconds) { return {RoutineWait::Seconds, seconds}; }
// [Unit: s] of real (unscaled) time.
inline detail::WaitAwaiter waitUnscaledSeconds(double seconds) { return {RoutineWait::UnscaledSeconds, seconds}; }
inline detail::UntilAwaiter waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace shadeon
