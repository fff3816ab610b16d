// The real binary: new sheet, load and remove; Setup's warning; the
// question before changes are abandoned.
#include <gtest/gtest.h>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::TmuxSession;

// One session is carried through, so each step needs the sheets left by the one before. New sheet,
// load and remove are driven by keys alone, and demo.rs is read to see what reached the disk
// without a Save.
TEST(SheetsE2E, NewSheetThenLoadAnotherThenRemoveIt) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "New sheet       [N]"));
  ASSERT_TRUE(keys_then(tmux, {"n"}, "Enter a name for the new sheet"));
  tmux.send_text("Test sheet");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Start with an empty sheet or copy fields to new sheet"));
  ASSERT_TRUE(keys_then(tmux, {"n"}, " Test sheet "));
  // The title can appear before the rest of the screen is drawn, so the editor's hint is awaited
  // before row 2 is captured.
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
  EXPECT_EQ(TmuxSession::row(tmux.capture(), 2), std::string(80, ' ')) << "a cleared sheet";
  std::string sheets = test::read_file(demo.file("demo.rs"));
  // rfind from position 0 matches only at the start of the file, so this checks that the new block
  // comes ahead of *default*, although the load list shows it last.
  EXPECT_EQ(sheets.rfind("\x01Test sheet\n4 72 0 60 0\n\x01*default*\n", 0), 0u) << "stored at once, first";

  // The load list has the new name last.
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Load sheet      [L]"));
  ASSERT_TRUE(keys_then(tmux, {"l"}, "Select sheet to load from the menu"));
  std::string list = tmux.capture();
  // The list opens beside the new sheet's indent of 4.
  EXPECT_EQ(TmuxSession::row(list, 3).substr(9, 14), "*default*     ");
  EXPECT_EQ(TmuxSession::row(list, 4).substr(9, 14), "Phone list    ");
  EXPECT_EQ(TmuxSession::row(list, 5).substr(9, 14), "Balance letter");
  EXPECT_EQ(TmuxSession::row(list, 6).substr(9, 14), "Balance list  ");
  EXPECT_EQ(TmuxSession::row(list, 7).substr(9, 14), "Test sheet    ");
  ASSERT_TRUE(keys_then(tmux, {"Down", "Enter"}, " Phone list "));

  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Remove sheet    [R]"));
  ASSERT_TRUE(keys_then(tmux, {"r"}, "Select sheet to remove"));
  // The menu starts on its first entry, so four Downs from *default* reach the fifth, Test sheet.
  // Phone list is the loaded sheet by now, so the removed one is not on screen.
  ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Down", "Down", "Enter"}, DemoFolder::EDITOR_HINT));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Load sheet      [L]"));
  ASSERT_TRUE(keys_then(tmux, {"l"}, "Select sheet to load from the menu"));
  list = tmux.capture();
  // The list now opens at column 7 instead of 9, because its place follows the indent of the
  // loaded sheet, no longer the new sheet's 4.
  EXPECT_EQ(TmuxSession::row(list, 3).substr(7, 14), "*default*     ");
  EXPECT_EQ(TmuxSession::row(list, 4).substr(7, 14), "Phone list    ");
  EXPECT_EQ(TmuxSession::row(list, 5).substr(7, 14), "Balance letter");
  EXPECT_EQ(TmuxSession::row(list, 6).substr(7, 14), "Balance list  ");
  EXPECT_EQ(list.find("Test sheet"), std::string::npos) << list;
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));
  // No Save was sent, so the removal itself must have rewritten the file.
  EXPECT_EQ(test::read_file(demo.file("demo.rs")).find("Test sheet"), std::string::npos);
  demo.quit(tmux);
}

TEST(SheetsE2E, SetupRefusesAnIndentTooWideAndQuittingAsksFirst) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Setup sheet     [U]"));
  ASSERT_TRUE(keys_then(tmux, {"u"}, "Sheet Setup"));
  // An indent of 50 beside the sheet's 40 columns would pass the screen's 80.
  tmux.send_text("50");
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, ">>> Warning: out-of-range values ignored <<<"));
  std::string screen = tmux.capture();
  // Seven blanks, the nine characters of the name and one blank make the 17 compared; a wider
  // indent would move the title right.
  EXPECT_EQ(TmuxSession::row(screen, 1).substr(0, 17), "       *default* ") << "the indent stayed 2\n" << screen;
  test::PaneRows cells = test::pane_cells(tmux.capture(true));
  // The column comes from the plain capture and is then used to look up the same cell in the
  // capture with attributes. The wait above ensures that find succeeds.
  int start = static_cast<int>(TmuxSession::row(screen, 21).find(">>> "));
  EXPECT_EQ(test::pc_attribute(cells, start, 21), 0x4E);

  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Quit to Mivo    [Q]"));
  ASSERT_TRUE(keys_then(tmux, {"q"}, "About to abandon changes to this sheet"));
  screen = tmux.last_capture();
  EXPECT_NE(screen.find("[Y] lose changes"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[N] keep changes"), std::string::npos) << screen;
  // Keeping the changes goes back to the editor, still modified.
  ASSERT_TRUE(keys_then(tmux, {"n"}, "C:1 L:1 T:0 O:0 *"));
  // The rc file gets the exit status when the program ends, so its absence shows that answering N
  // did not quit.
  EXPECT_FALSE(test::file_exists(demo.file("rc")));
  demo.quit(tmux);
}

}  // namespace
}  // namespace mivo
