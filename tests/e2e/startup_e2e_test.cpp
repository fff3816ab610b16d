// The real binary in a real terminal: start-up errors and a normal start.
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::DatabaseSpec;
using test::TempDir;
using test::TmuxSession;
using test::wait_for_file;

TEST(StartupE2E, UsageErrorGoesToStandardErrorWithExitCodeOne) {
  TempDir dir;
  TmuxSession tmux;
  tmux.start({MIVO_RG_BINARY, "only-one"}, dir.path().string(), dir.file("err"), dir.file("rc"));
  EXPECT_EQ(wait_for_file(dir.file("rc")), "1\n");
  EXPECT_EQ(test::read_file(dir.file("err")), "MIVO_RG: Usage: mivo_rg database config-file\r\n");
}

TEST(StartupE2E, StartsOnTheDatabaseAndEndsCleanly) {
  TempDir dir;
  test::write_database(dir.file("demo"), DatabaseSpec{.fields = {"name", "city"}, .records = {{"Ann", "Oslo"}}});
  test::write_file(dir.file("mivo.cfg"), "show-hints = 1\n");
  TmuxSession tmux;
  tmux.start({MIVO_RG_BINARY, "demo", "mivo.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"));
  // The screen is cleared in blue before the program waits for keys.
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return s.find("\x1b[") != std::string::npos && s.find("44m") != std::string::npos; },
                            std::chrono::milliseconds(5000), true))
      << tmux.last_capture();
  tmux.send_keys({"Escape"});
  tmux.send_keys({"q"});
  EXPECT_EQ(wait_for_file(dir.file("rc")), "0\n");
  EXPECT_EQ(test::read_file(dir.file("err")), "");
}

}  // namespace
}  // namespace mivo
