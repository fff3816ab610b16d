// The real binary in tmux at 80x25: help on F1, undo of a move dropped with
// Escape, and a length typed as digits, judged by the screen and the sheets
// file.
#include <gtest/gtest.h>

#include "demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::read_file;
using test::TmuxSession;

bool has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST(EditorKeysE2E, F1ShowsHelpAndEscapePutsTheScreenBackCellForCell) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  // Taken with the same true argument that the wait after Escape passes, because the two captures
  // are compared as whole strings.
  const std::string before = tmux.capture(true);
  ASSERT_TRUE(keys_then(tmux, {"F1"}, "Help: sheet editor"));
  const std::string help = tmux.capture();
  EXPECT_EQ(TmuxSession::row(help, 3), "  street   Arrow keys      move the cursor (Ctrl+F, B, N, P too)                ");
  EXPECT_EQ(TmuxSession::row(help, 9), "           u               undo the last change to the sheet                    ");
  // The hint line keeps its text.
  EXPECT_TRUE(has(TmuxSession::row(help, 23), DemoFolder::EDITOR_HINT));
  tmux.send_keys({"Escape"});
  // The wait is for the whole earlier screen. The hint line would prove nothing, since the check
  // above finds it while help is still open.
  EXPECT_TRUE(tmux.wait_for([&](const std::string& s) { return s == before; }, std::chrono::milliseconds(5000), true))
      << tmux.last_capture();
  demo.quit(tmux);
}

TEST(EditorKeysE2E, F1IsHelpWhateverTheTerminalType) {
  for (const char* term : {"screen-256color", "vt100"}) {
    SCOPED_TRACE(term);
    // Each terminal type gets its own folder, so an rc file left by the first run cannot make
    // quit() take the second as ended.
    DemoFolder demo;
    TmuxSession tmux;
    // Started directly because DemoFolder::start() has no terminal type to pass. The err and rc
    // names must stay the same as there, since quit() reads both.
    tmux.start({MIVO_RG_BINARY, "demo", "mivo.cfg"}, demo.file(""), demo.file("err"), demo.file("rc"), term);
    ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
    ASSERT_TRUE(keys_then(tmux, {"F1"}, "Help: sheet editor"));
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "first name"));
    // In a menu too.
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Quit to Mivo    [Q]"));
    ASSERT_TRUE(keys_then(tmux, {"F1"}, "Help: main menu"));
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Quit to Mivo    [Q]"));
    // Closes the main menu first: quit() begins with an Escape of its own, which has to open that
    // menu from the editor.
    tmux.send_keys({"Escape"});
    demo.quit(tmux);
  }
}

TEST(EditorKeysE2E, AMovedFieldDroppedWithEscapeComesBackWithUndo) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  // The sheet stored as loaded, to compare with.
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
  ASSERT_TRUE(keys_then(tmux, {"s"}, DemoFolder::EDITOR_HINT));
  tmux.wait_for([&](const std::string& s) { return !has(s, "Save sheet"); });
  // The baseline is what mivo_rg itself wrote, so the comparison at the end does not depend on how
  // the example file was laid out.
  const std::string stored = read_file(demo.file("demo.rs"));

  // "first name" at the cursor, picked up, carried and dropped: gone.
  ASSERT_TRUE(keys_then(tmux, {"m"}, "Floating:"));
  tmux.send_keys({"Down", "Down", "Down"});
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "C:1 L:4 T:0 O:0 *"));
  EXPECT_FALSE(has(TmuxSession::row(tmux.last_capture(), 2), "first name"));
  // Undone: back where it was, the cursor there, the sheet as stored.
  ASSERT_TRUE(keys_then(tmux, {"u"}, "C:1 L:1 T:0 O:0 "));
  EXPECT_TRUE(has(TmuxSession::row(tmux.last_capture(), 2), "first name"));
  EXPECT_FALSE(has(TmuxSession::row(tmux.last_capture(), 21), "*"));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
  tmux.send_keys({"s"});
  tmux.wait_for([&](const std::string& s) { return !has(s, "Save sheet"); });
  EXPECT_EQ(read_file(demo.file("demo.rs")), stored);
  demo.quit(tmux);
}

TEST(EditorKeysE2E, DigitsInTheLengthBarAreTheSavedLength) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  tmux.send_keys({"Down", "Down", "Down", "Down", "Down"});
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Database field  [F]"));
  ASSERT_TRUE(keys_then(tmux, {"f"}, "Select field name"));
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "L:0"));
  tmux.send_text("15");
  // The blank after L:1 matters: without it the wait would already be met by L:15, before the
  // backspace took effect. The 8 then makes 18.
  ASSERT_TRUE(keys_then(tmux, {"BSpace"}, "L:1 "));
  tmux.send_text("8");
  ASSERT_TRUE(tmux.wait_for_text("L:18")) << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "[DONE]"));
  // Accepts the field flags as they stand, which ends the placing.
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
  tmux.send_keys({"s"});
  tmux.wait_for([&](const std::string& s) { return !has(s, "Save sheet"); });
  // The newlines at both ends make this match one whole line of the sheets file, with the typed 18
  // in it.
  EXPECT_TRUE(has(read_file(demo.file("demo.rs")), "\n0 5 1 18 24 [name]\n")) << read_file(demo.file("demo.rs"));
  demo.quit(tmux);
}

}  // namespace
}  // namespace mivo
