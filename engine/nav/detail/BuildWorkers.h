#pragma once
#include <functional>

namespace shadeon::detail {

// Threads kept for navigation-mesh builds, so that builds in quick succession neither start
// threads nor, through their per-thread scratch memory, take fresh memory for every tile; a
// thread idle for a quarter of a second ends. Calls job(i) for i in 0 ... count-1, each on its
// own thread (the caller's is job 0), and returns when all have returned. Builds from several
// threads at once take turns. A job must not throw.
void runOnBuildWorkers(int count, const std::function<void(int)>& job);

}  // namespace shadeon::detail
