#pragma once
// Runs a piece of a test in a child process under resource limits, as a phone or a shared
// machine may set them: few or no threads, little memory.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>

namespace limits_tests {

/// What the child may have; unset means as much as the parent.
struct ChildLimits {
  /// Processes and threads of the child's user, the child included: 1 refuses every thread.
  std::optional<rlim_t> threads;
  /// Address space beyond what the child holds when the limit is set.
  std::optional<std::size_t> extraBytes;
};

/// True when memory limits can be tried: the address sanitizer reserves terabytes up front.
inline bool CanLimitMemory() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

/// Applies `limits` to this process; call it in a forked child. The process limit binds no
/// superuser, so a child of one first becomes a user of its own (one no other process has).
inline bool ApplyLimits(const ChildLimits& limits) {
  if (limits.threads) {
    if (geteuid() == 0) {
      const uid_t user = 50000 + static_cast<uid_t>(getpid() % 10000);
      if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) return false;
    }
    const rlimit threads{*limits.threads, *limits.threads};
    if (setrlimit(RLIMIT_NPROC, &threads) != 0) return false;
  }
  if (limits.extraBytes) {
    unsigned long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return false;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read) return false;
    const rlim_t bytes = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + *limits.extraBytes;
    const rlimit memory{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &memory) != 0) return false;
  }
  return true;
}

/// Status a child gives when its limits could not be set.
inline constexpr int kLimitsRefused = 125;

/// Runs `body` in a forked child under `limits` and returns its exit status, or 128 + the
/// signal that ended it (134: it aborted).
inline int RunLimited(const ChildLimits& limits, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(ApplyLimits(limits) ? body() : kLimitsRefused);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace limits_tests
