// Running programs, the environment and standard error through POSIX.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/platform.h"
#include "platform/signals.h"

extern char** environ;

namespace mivo {

namespace {

// How long a program asked to end may take before it is made to.
constexpr std::chrono::milliseconds PROGRAM_END_GRACE{2000};

// Asks the program to end (going on first, if it was stopped), makes it end
// when it has not after the grace time, and collects it.
void end_program(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::kill(pid, SIGCONT);
  auto deadline = std::chrono::steady_clock::now() + PROGRAM_END_GRACE;
  int status;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int PosixPlatform::run_program(const std::string& path, const std::vector<std::string>& arguments) {
  if (ending_signal() != 0) return -1;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  WaitingForProgram waiting;
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  posix_spawnattr_setsigdefault(&attributes, &waiting.child_defaults());
  posix_spawnattr_setsigmask(&attributes, &waiting.child_mask());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  // posix_spawn, not posix_spawnp: the configured path is used as it stands.
  int spawned = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return -1;

  int status = 0;
  for (;;) {
    pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return -1;
    // The program is ending: the other one goes first.
    if (ending_signal() != 0) {
      end_program(pid);
      return -1;
    }
    if (ended == 0) waiting.wait();
  }
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::optional<std::string> PosixPlatform::environment(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void PosixPlatform::write_error(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::chrono::milliseconds Platform::now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace mivo
