// Tests for running programs and reading the environment.
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <string>

#include "platform/signals.h"
#include "support/fixtures.h"
#include "support/signal_state.h"

namespace mivo {
namespace {

using test::handler_now;
using test::handler_of_the_test;
using test::read_file;
using test::set_handler;
using test::SignalState;
using test::TempDir;
using test::write_file;
using Clock = std::chrono::steady_clock;

std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.file(name);
  write_file(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
  return path;
}

TEST(PosixPlatform, RunsTheExactPathWithItsArguments) {
  TempDir dir;
  std::string out = dir.file("args");
  std::string path = script(dir, "record", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out + "'\nexit 0\n");
  PosixPlatform platform;
  EXPECT_EQ(platform.run_program(path, {"one two", "x;y"}), 0);
  EXPECT_EQ(read_file(out), "[one two][x;y]");
}

TEST(PosixPlatform, ReportsExitStatusAndFailureToStart) {
  TempDir dir;
  PosixPlatform platform;
  EXPECT_EQ(platform.run_program(script(dir, "fail", "exit 3\n"), {}), 3);
  EXPECT_EQ(platform.run_program(dir.file("missing"), {}), -1);
  // No search of PATH and no shell: a bare name or a command with options does not start.
  EXPECT_EQ(platform.run_program("true", {}), -1);
  EXPECT_EQ(platform.run_program("/bin/true -x", {}), -1);
}

// Whether the signal is in a signal set line of /proc/<pid>/status, such as
// "SigIgn:\t0000000000000006".
bool in_status_line(const std::string& status, const std::string& label, int signal) {
  std::size_t at = status.find(label + ":\t");
  if (at == std::string::npos) return false;
  unsigned long long set = std::stoull(status.substr(at + label.size() + 2, 16), nullptr, 16);
  return (set >> (signal - 1)) & 1;
}

// The other program has the terminal: Ctrl+C and Ctrl+\ are its own, and
// reach this program as well, which ignores them meanwhile. The other
// program starts with them at their defaults and nothing blocked; only what
// this program was started with ignored stays ignored there.
TEST(PosixPlatform, IgnoresInterruptAndQuitWhileItWaitsAndTheProgramStartsWithDefaults) {
  SignalState kept;
  set_handler(SIGINT, handler_of_the_test);
  set_handler(SIGQUIT, handler_of_the_test);
  set_handler(SIGHUP, SIG_IGN);  // as under nohup
  set_handler(SIGCHLD, SIG_IGN);  // which would take the child's end away from waitpid
  TempDir dir;
  std::string path = script(dir, "signals",
                            "grep Sig /proc/$PPID/status > '" + dir.file("parent") + "'\n"
                            "grep Sig /proc/self/status > '" + dir.file("child") + "'\n"
                            "kill -INT $PPID; kill -QUIT $PPID\n"
                            "exit 5\n");
  PosixPlatform platform;
  EXPECT_EQ(platform.run_program(path, {}), 5);
  std::string parent = read_file(dir.file("parent"));
  EXPECT_TRUE(in_status_line(parent, "SigIgn", SIGINT)) << parent;
  EXPECT_TRUE(in_status_line(parent, "SigIgn", SIGQUIT)) << parent;
  std::string child = read_file(dir.file("child"));
  for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGCHLD}) {
    EXPECT_EQ(in_status_line(child, "SigIgn", s), s == SIGHUP) << s << "\n" << child;
    EXPECT_FALSE(in_status_line(child, "SigBlk", s)) << s << "\n" << child;
  }
  EXPECT_EQ(handler_now(SIGINT), &handler_of_the_test) << "put back afterwards";
  EXPECT_EQ(handler_now(SIGQUIT), &handler_of_the_test);
}

// A signal that ends this program while the other one runs ends the other
// one first: asked with SIGTERM, and made to with SIGKILL when it ignores it.
TEST(PosixPlatform, EndsTheProgramItWaitsForWhenAnEndingSignalArrives) {
  struct Case {
    const char* what;
    std::string body;
    std::chrono::milliseconds at_least, at_most;
  };
  const Case cases[] = {
      {"asked", "kill -TERM $PPID\nexec sleep 30\n", std::chrono::milliseconds(0), std::chrono::milliseconds(1500)},
      {"made", "trap '' TERM\nkill -HUP $PPID\nexec sleep 30\n", std::chrono::milliseconds(1900),
       std::chrono::milliseconds(4000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignalState kept;
    SignalHandlers handlers;
    handlers.install();
    TempDir dir;
    PosixPlatform platform;
    Clock::time_point start = Clock::now();
    EXPECT_EQ(platform.run_program(script(dir, "child", c.body), {}), -1);
    Clock::duration took = Clock::now() - start;
    EXPECT_GE(took, c.at_least);
    EXPECT_LE(took, c.at_most);
    EXPECT_NE(ending_signal(), 0);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the program was collected";
  }
}

TEST(PosixPlatform, StartsNothingOnceAnEndingSignalHasArrived) {
  SignalState kept;
  SignalHandlers handlers;
  handlers.install();
  raise(SIGHUP);
  TempDir dir;
  PosixPlatform platform;
  EXPECT_EQ(platform.run_program(script(dir, "child", "touch '" + dir.file("ran") + "'\n"), {}), -1);
  EXPECT_FALSE(test::file_exists(dir.file("ran")));
}

TEST(PosixPlatform, ReadsTheEnvironment) {
  setenv("MIVO_TEST_VARIABLE", "value", 1);
  unsetenv("MIVO_TEST_MISSING");
  PosixPlatform platform;
  EXPECT_EQ(platform.environment("MIVO_TEST_VARIABLE"), "value");
  EXPECT_EQ(platform.environment("MIVO_TEST_MISSING"), std::nullopt);
}

}  // namespace
}  // namespace mivo
