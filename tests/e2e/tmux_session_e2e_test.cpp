// The tmux driver itself: every server a session starts ends with the session and takes its socket file along,
// however the test left it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::TempDir;
using test::TmuxSession;

// Whether the process is gone within a few seconds (a killed server takes a moment to exit).
bool ends_soon(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (::kill(pid, 0) == 0 || errno != ESRCH) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A session running a shell that waits, in a fresh folder: its server's process id and socket file.
struct Started {
  pid_t server = 0;
  std::string socket;
};
Started start_waiting(TmuxSession& tmux, const TempDir& dir) {
  tmux.start({"sleep", "60"}, dir.path().string(), dir.file("err"), dir.file("rc"));
  return {static_cast<pid_t>(std::stol(tmux.display("#{pid}"))), tmux.display("#{socket_path}")};
}

TEST(TmuxSessionE2E, TheServerAndItsSocketEndWithTheSession) {
  TempDir dir;
  Started started;
  {
    TmuxSession tmux;
    started = start_waiting(tmux, dir);
    // The driver knows the socket where tmux put it.
    EXPECT_EQ(tmux.socket_path(), started.socket);
    ASSERT_TRUE(std::filesystem::exists(started.socket));
  }
  EXPECT_TRUE(ends_soon(started.server));
  EXPECT_FALSE(std::filesystem::exists(started.socket));
}

TEST(TmuxSessionE2E, ASocketLeftByAServerThatEndedByItselfGoesWithTheSession) {
  TempDir dir;
  Started started;
  {
    TmuxSession tmux;
    started = start_waiting(tmux, dir);
    ASSERT_EQ(::kill(started.server, SIGTERM), 0);
    // tmux (3.3 at least) leaves the socket file behind when its server ends.
    ASSERT_TRUE(ends_soon(started.server));
  }
  EXPECT_FALSE(std::filesystem::exists(started.socket));
}

// The variable set for this test alone, and put back as it was after.
class LedgerVariable {
 public:
  explicit LedgerVariable(const std::string& value) {
    if (const char* old = std::getenv(test::TMUX_LEDGER_VARIABLE)) old_ = old;
    ::setenv(test::TMUX_LEDGER_VARIABLE, value.c_str(), 1);
  }
  ~LedgerVariable() {
    if (old_) ::setenv(test::TMUX_LEDGER_VARIABLE, old_->c_str(), 1);
    else ::unsetenv(test::TMUX_LEDGER_VARIABLE);
  }
  LedgerVariable(const LedgerVariable&) = delete;
  LedgerVariable& operator=(const LedgerVariable&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST(TmuxSessionE2E, EverySocketIsNotedInTheLedgerForTheCheckAfterTheTests) {
  TempDir dir;
  TempDir ledger;
  LedgerVariable variable(ledger.path().string());
  TmuxSession tmux;
  Started started = start_waiting(tmux, dir);
  const std::filesystem::path socket(started.socket);
  EXPECT_EQ(test::read_file(ledger.file(socket.filename().string())), started.socket);
}

}  // namespace
}  // namespace mivo
