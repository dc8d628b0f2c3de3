#include "engine/core/ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

std::size_t HelperThreadLimit() {
#ifdef ENDZONE_SINGLE_THREADED
  return 0;
#else
  const std::size_t cores = std::thread::hardware_concurrency();  // 0 when unknown
  return cores > 1 ? cores - 1 : 0;
#endif
}

void RunTasks(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t mostHelpers) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
  std::mutex errorLock;
  const auto work = [&] {
    for (std::size_t i = next++; i < count && !failed; i = next++) {
      try {
        task(i);
      } catch (...) {
        const std::lock_guard lock(errorLock);
        if (!firstError) firstError = std::current_exception();
        failed = true;
      }
    }
  };

  // The calling thread takes a share too, so one task needs no helper at all.
  const std::size_t wanted = std::min({mostHelpers, HelperThreadLimit(), count > 0 ? count - 1 : 0});
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Refused (EAGAIN under a process limit): those running and this thread do the rest.
  } catch (const std::bad_alloc&) {
    // No room for another thread's stack: the same.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace engine
