#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace play_tests {

/// Starts the built endzone with `arguments`, its standard output on `stdoutFd` (-1: closed) and
/// its standard error in `errFile`, in this environment or in `environment` ("NAME=value" each)
/// when given; returns its process id without waiting.
inline pid_t StartEndzone(const std::vector<std::string>& arguments, int stdoutFd, const std::filesystem::path& errFile,
                          const std::optional<std::vector<std::string>>& environment = std::nullopt) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> copies = arguments;
    std::string program = ENDZONE_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, 2) < 0) _exit(127);
    if (stdoutFd < 0) {
      ::close(1);
    } else if (stdoutFd != 1 && ::dup2(stdoutFd, 1) < 0) {
      _exit(127);
    }
    ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it
    if (environment) {
      std::vector<std::string> variables = *environment;
      std::vector<char*> envp;
      for (std::string& v : variables) envp.push_back(v.data());
      envp.push_back(nullptr);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

/// The exit status of `child` (128 + the signal that ended it), once it ends within `seconds`;
/// nothing when it is still running then, and it is killed.
inline std::optional<int> WaitForEnd(pid_t child, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int wstatus = 0;
  while (::waitpid(child, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &wstatus, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace play_tests
