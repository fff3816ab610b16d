// The real binary on the demo: the first screen, the colours of its lines,
// and how fast Escape opens the main menu.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::pc_attribute;
using test::TmuxSession;

// Runs the program inside tmux and judges it by what the terminal shows: text first, then the
// colours of single cells, then the time a key takes. Each test makes its own demo folder and
// session, starts the program, which waits for the editor, and ends with quit, which also checks
// the exit status and standard error. Keys are followed by a wait for some expected text before
// the screen is examined, because the program draws at its own pace.
TEST(DemoE2E, StartsOnTheAddressLabelSheet) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  std::string screen = tmux.capture();
  EXPECT_EQ(TmuxSession::row(screen, 1).substr(0, 44), "       *default*                            ");
  EXPECT_EQ(TmuxSession::row(screen, 2).substr(0, 44), "  first name   name                         ");
  EXPECT_EQ(TmuxSession::row(screen, 3).substr(0, 44), "  street                                    ");
  EXPECT_EQ(TmuxSession::row(screen, 4).substr(0, 44), "  city                                      ");
  EXPECT_EQ(TmuxSession::row(screen, 21).substr(0, 25), "  C:1 L:1 T:0 O:0        ");
  demo.quit(tmux);
}

TEST(DemoE2E, ColoursOfTheEditorScreen) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  test::PaneRows cells = test::pane_cells(tmux.capture(true));
  // Columns count from 0 and the sheet starts at column 2, so its 40 columns end at 41 and column
  // 42 is outside. The high hex digit of an attribute is the background and the low one the text:
  // 0x74 is grey behind red.
  const struct {
    const char* what;
    int column, row, attribute;
  } cases[] = {
      {"head line, sheet name", 7, 1, 0x74},   // red on grey
      {"head line, blank before the name", 6, 1, 0x74},
      {"head line left of the name", 2, 1, 0x1F},
      {"database field first name", 2, 2, 0x6F},
      {"literal blank between the names", 14, 2, 0x78},
      {"database field name", 15, 2, 0x6F},
      {"empty sheet cell", 2, 5, 0x78},
      {"right of the sheet's 40 columns", 42, 5, 0x1F},
      {"status line", 2, 21, 0x1F},  // light grey on blue
      {"hint text", 40, 23, 0x6F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc_attribute(cells, c.column, c.row), c.attribute) << c.what << "\n" << tmux.last_capture();
  }
  demo.quit(tmux);
}

TEST(DemoE2E, ColoursOfTheMainMenuAndTheMessageLine) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Main menu: manage sheets"));
  EXPECT_EQ(TmuxSession::row(tmux.capture(), 7).substr(30, 23), "  Load sheet      [L]  ");
  test::PaneRows menu = test::pane_cells(tmux.capture(true));
  EXPECT_EQ(pc_attribute(menu, 32, 7), 0x6F) << "the bar on the first item";
  EXPECT_EQ(pc_attribute(menu, 50, 7), 0x6F) << "the bar's last cell";
  EXPECT_EQ(pc_attribute(menu, 32, 8), 0x3F) << "the next item";
  EXPECT_EQ(pc_attribute(menu, 30, 6), 0x3F) << "the frame";
  // Print, then Forget it: the message line says where the report is.
  ASSERT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  ASSERT_TRUE(keys_then(tmux, {"f"}, ">>> Report kept in .rpt file <<<"));
  std::string row = TmuxSession::row(tmux.last_capture(), 21);
  // The wait above has seen the message, and its text without colours gives the column where it
  // starts.
  int start = static_cast<int>(row.find(">>> "));
  test::PaneRows message = test::pane_cells(tmux.capture(true));
  EXPECT_EQ(pc_attribute(message, start, 21), 0x4E) << "light yellow on red";
  // The message is 32 characters long, so its last one is 31 columns after the first.
  EXPECT_EQ(pc_attribute(message, start + 31, 21), 0x4E) << "the last '<'";
  EXPECT_EQ(pc_attribute(message, start - 1, 21), 0x1F) << "the row around the message";
  demo.quit(tmux);
}

TEST(DemoE2E, EscapeOpensTheMainMenuAtOnce) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  for (int round = 0; round < 3; ++round) {
    // Taken before the key is sent, so the time measured includes tmux passing it on.
    auto sent = std::chrono::steady_clock::now();
    tmux.send_keys({"Escape"});
    // Waits longer than the limit below, so a slow menu fails with its measured time and only a
    // very slow or absent one fails here.
    ASSERT_TRUE(tmux.wait_for_text("Load sheet      [L]", std::chrono::milliseconds(2000))) << tmux.last_capture();
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    // Escape is also the first byte of the sequences that arrow keys send. A program that waits
    // long for the rest of a sequence would exceed this limit.
    EXPECT_LT(took.count(), 500) << "round " << round;
    // Escape in the menu goes back to the editor.
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));
  }
  demo.quit(tmux);
}

}  // namespace
}  // namespace mivo
