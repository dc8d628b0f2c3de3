#pragma once
#include <cstddef>
#include <functional>

namespace engine {

/// How many helper threads RunTasks may start beside the calling thread: 0 in a build
/// configured with ENDZONE_SINGLE_THREADED (the web build, where every task runs on the
/// calling thread), otherwise one less than the machine's cores.
std::size_t HelperThreadLimit();

/// Runs `task(i)` once for every i in [0, count), on the calling thread and up to
/// min(`mostHelpers`, HelperThreadLimit()) helper threads, and returns when all have finished.
/// Tasks must be independent; which thread runs which task is not fixed. A helper thread the
/// system refuses (a process or memory limit) is no failure: the threads already running and
/// the calling thread share its tasks, down to the calling thread alone. Every helper started is
/// joined before this returns. When tasks throw, the rest are skipped and the first exception
/// is rethrown here, on the calling thread.
void RunTasks(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t mostHelpers = 7);

}  // namespace engine
