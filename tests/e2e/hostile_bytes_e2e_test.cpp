// The real binary in a real terminal: escape sequences and control bytes in a database show as glyphs and never act.
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::TempDir;
using test::TmuxSession;
using test::wait_for_file;

// A field whose name would clear the screen and turn it red, were it sent as it is.
const std::string HOSTILE_NAME = "\x1b[2J\x1b[41mred\x07";

void write_hostile_database(const TempDir& dir) {
  test::write_database(dir.file("demo"), test::DatabaseSpec{.fields = {HOSTILE_NAME}, .records = {{"v"}}});
  test::write_file(dir.file("demo.rs"), test::sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 1, 14, 24, HOSTILE_NAME}}));
  test::write_file(dir.file("mivo.cfg"), "show-hints = 1\n");
}

TEST(HostileBytesE2E, InAUnicodeLocaleControlBytesShowAsTheirGlyphs) {
  TempDir dir;
  write_hostile_database(dir);
  TmuxSession tmux;
  tmux.start({MIVO_RG_BINARY, "demo", "mivo.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"),
             "tmux-256color", {{"LANG", "C.UTF-8"}});
  // Row 2 from column 4: the field's name, each ESC as an arrow and BEL as a bullet.
  const std::string shown = "\u2190[2J\u2190[41mred\u2022";
  ASSERT_TRUE(tmux.wait_for_text(shown)) << tmux.last_capture();
  EXPECT_EQ(TmuxSession::row(tmux.last_capture(), 2).substr(0, 4 + shown.size()), "    " + shown);
  // The head line is still there: nothing cleared the screen after it was drawn.
  EXPECT_NE(TmuxSession::row(tmux.last_capture(), 1).find("*default*"), std::string::npos) << tmux.last_capture();
  // No cell turned red: the colours are the sheet's own.
  EXPECT_EQ(tmux.capture(true).find("\x1b[41m"), std::string::npos) << tmux.last_capture();
  tmux.send_keys({"Escape"});
  tmux.send_keys({"q"});
  EXPECT_EQ(wait_for_file(dir.file("rc")), "0\n");
}

TEST(HostileBytesE2E, InTheCLocaleControlBytesShowAsQuestionMarks) {
  TempDir dir;
  write_hostile_database(dir);
  TmuxSession tmux;
  tmux.start({MIVO_RG_BINARY, "demo", "mivo.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"));
  ASSERT_TRUE(tmux.wait_for_text("?[2J?[41mred?")) << tmux.last_capture();
  EXPECT_NE(TmuxSession::row(tmux.last_capture(), 1).find("*default*"), std::string::npos) << tmux.last_capture();
  EXPECT_EQ(tmux.capture(true).find("\x1b[41m"), std::string::npos) << tmux.last_capture();
  tmux.send_keys({"Escape"});
  tmux.send_keys({"q"});
  EXPECT_EQ(wait_for_file(dir.file("rc")), "0\n");
}

}  // namespace
}  // namespace mivo
