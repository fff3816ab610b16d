// The pseudo-terminal runner: posix_openpt, fork, exec, poll and wait4.
#include "support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace mivo::test {
namespace {

// Reads errno, so it must come straight after the failed call.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

PtyProgram::~PtyProgram() {
  // wait_exit sets pid_ to -1 once it has reaped the child, so a process number the system may
  // have reused is never killed here.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyProgram::start(const std::string& binary, const std::vector<std::string>& args, const std::string& folder,
                       const std::string& term) {
  // O_NOCTTY keeps this from becoming the test process's controlling terminal, and O_CLOEXEC keeps
  // the master end out of the executed program.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) fail("grantpt");
  std::string slave_name = ::ptsname(master_);
  winsize size{};
  // Set before the fork, so the program finds the right size at its first query.
  size.ws_row = TerminalModel::ROWS;
  size.ws_col = TerminalModel::COLUMNS;
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");

  // Everything the child needs is made before the fork.
  std::vector<std::string> words{binary};
  words.insert(words.end(), args.begin(), args.end());
  // These pointers refer into the strings of words, which must not change or grow until execve.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const char* path = std::getenv("PATH");
  std::vector<std::string> env_words{"TERM=" + term, "LC_ALL=C.UTF-8", "HOME=" + folder,
                                     std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")};
  std::vector<char*> envp;
  for (std::string& w : env_words) envp.push_back(w.data());
  envp.push_back(nullptr);

  started_ = Clock::now();
  last_byte_ = started_;
  pid_ = ::fork();
  if (pid_ < 0) fail("fork");
  // The child calls setsid first because only a session leader without a controlling terminal can
  // take one with TIOCSCTTY. It leaves through _exit, so the exit handlers and stdio buffers
  // copied from the parent are not run or flushed twice.
  if (pid_ == 0) {
    ::setsid();
    int slave = ::open(slave_name.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    // Comes before execve, so a relative binary path is resolved from the folder.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

void PtyProgram::send(std::string_view bytes) {
  // A write may take only part of the bytes, so the rest is sent in further rounds.
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write to the terminal");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtyProgram::read_some(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left < 0) return false;
  pollfd p{master_, POLLIN, 0};
  // The cast to milliseconds rounds down. The extra one stops a remainder of 0.4 ms from becoming
  // a zero timeout and a busy loop.
  int ready = ::poll(&p, 1, static_cast<int>(left) + 1);
  // True here means "try again", not that bytes arrived. Callers check their own condition or
  // deadline again.
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  char buffer[65536];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;  // EIO: the program closed the terminal
  last_byte_ = Clock::now();
  bytes_read_ += static_cast<std::size_t>(n);
  std::string_view got(buffer, static_cast<std::size_t>(n));
  output_.append(got);
  model_.feed(got);
  return true;
}

bool PtyProgram::read_until(const std::function<bool(const TerminalModel&)>& holds,
                            std::chrono::milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (!holds(model_)) {
    // A closed terminal also ends the wait, so false can come before the timeout is up.
    if (!read_some(deadline)) return holds(model_);
  }
  return true;
}

void PtyProgram::read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // The quiet period starts afresh after each read, but never reaches past the overall deadline.
    Clock::time_point until = std::min(deadline, Clock::now() + quiet);
    // The clock is checked too, since read_some can return false before the period has passed.
    if (!read_some(until) && Clock::now() >= until) return;
    if (Clock::now() >= deadline) return;
  }
}

ProgramExit PtyProgram::wait_exit(std::chrono::milliseconds timeout) {
  ProgramExit result;
  // With no child running, or one already reaped, the defaults are returned: not exited, status
  // -1.
  if (pid_ <= 0) return result;
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    rusage usage{};
    // WNOHANG returns at once while the child runs, so the loop can go on reading between checks.
    pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      pid_ = -1;
      result.exited = WIFEXITED(status);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      result.peak_rss_kib = usage.ru_maxrss;
      return result;
    }
    if (Clock::now() >= deadline) break;
    // Draining the output matters: a program blocked on a full terminal buffer could not reach its
    // exit. The slices of 5 ms keep the exit check frequent.
    read_some(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
  }
  ::kill(pid_, SIGKILL);
  rusage usage{};
  ::wait4(pid_, nullptr, 0, &usage);
  pid_ = -1;
  result.peak_rss_kib = usage.ru_maxrss;
  return result;
}

long PtyProgram::write_calls() const {
  // The /proc entry is reachable only until the child is reaped, so this must be called before
  // wait_exit.
  if (pid_ <= 0) return -1;
  std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscw:") return value;
  }
  return -1;
}

std::string PtyProgram::take_output() {
  std::string out;
  // The swap leaves output_ empty for the next call. The screen model and the byte count keep
  // their totals.
  out.swap(output_);
  return out;
}

}  // namespace mivo::test
