// The navigation-mesh build's kept worker threads: every job index runs once per call, on its
// own thread, also when two builds start at once; idle workers end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "nav/detail/BuildWorkers.h"

namespace shadeon::test {
namespace {

int threadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

TEST(BuildWorkersTest, EachIndexRunsOnceOnItsOwnThreadAndIdleWorkersEnd) {
    const int before = threadCount();
    const auto calls = [](int count) {
        std::mutex m;
        std::vector<int> runs(static_cast<std::size_t>(count), 0);
        std::set<std::thread::id> threads;
        detail::runOnBuildWorkers(count, [&](int i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard lock(m);
            ++runs[static_cast<std::size_t>(i)];
            threads.insert(std::this_thread::get_id());
        });
        for (int r : runs) EXPECT_EQ(r, 1);
        EXPECT_EQ(static_cast<int>(threads.size()), count);
    };
    // Growing, shrinking and again, and two callers at once.
    for (int count : {1, 4, 2, 6, 3}) calls(count);
    std::thread other([&] {
        for (int k = 0; k < 20; ++k) calls(3);
    });
    for (int k = 0; k < 20; ++k) calls(4);
    other.join();

    for (int i = 0; i < 200 && threadCount() != before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threadCount(), before);
}

}  // namespace
}  // namespace shadeon::test
