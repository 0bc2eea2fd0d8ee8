/*
 * Runs a job once per index on one shared pool of detached threads, with the caller itself taking
 * index 0. Each run publishes the job under mutex_ and raises round_; a worker compares that
 * number with the last one it saw, so it takes a round at most once, and the last to finish wakes
 * the caller. Idle workers end and are started again on demand.
 */
#include "nav/detail/BuildWorkers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace shadeon::detail {

namespace {

// A worker left without work this long ends (with its scratch memory), so that no thread of a
// build outlives it by much; builds in quick succession keep their workers.
constexpr auto kIdleEnd = std::chrono::milliseconds(250);

class WorkerPool {
public:
    // Detached threads cannot be joined, so live_ is counted down to zero before the members they
    // use go away.
    ~WorkerPool() {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        ended_.wait(lock, [&] { return live_ == 0; });
    }

    void run(int count, const std::function<void(int)>& job) {
        std::lock_guard turn(turn_);
        if (count <= 1) {
            if (count == 1) job(0);
            return;
        }
        std::unique_lock lock(mutex_);
        if (static_cast<int>(alive_.size()) < count) alive_.resize(static_cast<std::size_t>(count), false);
        for (int index = 1; index < count; ++index) {
            if (alive_[static_cast<std::size_t>(index)]) continue;
            alive_[static_cast<std::size_t>(index)] = true;
            ++live_;
            // The thread gets the round number from before the increment below, so this round is
            // new to it however late it starts.
            std::thread([this, index, seen = round_] { loop(index, seen); }).detach();
        }
        job_ = &job;
        wanted_ = count;
        pending_ = count - 1;
        ++round_;
        lock.unlock();
        wake_.notify_all();
        job(0);
        lock.lock();
        done_.wait(lock, [&] { return pending_ == 0; });
        job_ = nullptr;
    }

private:
    void loop(int index, unsigned long seen) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!wake_.wait_for(lock, kIdleEnd, [&] { return stopping_ || round_ != seen; }) || stopping_) break;
            seen = round_;
            // Workers kept from a wider run sit this one out; pending_ does not count them.
            if (index >= wanted_) continue;
            const std::function<void(int)>* job = job_;
            lock.unlock();
            (*job)(index);
            lock.lock();
            if (--pending_ == 0) done_.notify_one();
        }
        alive_[static_cast<std::size_t>(index)] = false;
        --live_;
        ended_.notify_all();
    }

    std::mutex turn_;
    std::mutex mutex_;
    std::condition_variable wake_, done_, ended_;
    std::vector<bool> alive_;  // by worker index; 0 is the caller
    int live_ = 0;
    const std::function<void(int)>* job_ = nullptr;
    int wanted_ = 0;
    int pending_ = 0;
    unsigned long round_ = 0;
    bool stopping_ = false;
};

}  // namespace

void runOnBuildWorkers(int count, const std::function<void(int)>& job) {
    static WorkerPool pool;
    pool.run(count, job);
}

}  // namespace shadeon::detail
