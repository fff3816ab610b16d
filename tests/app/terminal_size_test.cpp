// The program on terminals of other sizes than 80x25, and on one that
// changes its size while the program runs.
#include <gtest/gtest.h>

#include "support/program.h"

namespace mivo {
namespace {

using test::hint_on;
using test::message_on;
using test::Program;
using test::sheet_block;

constexpr const char* EDITOR_HINT = "[Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu";

TEST(TerminalSizeTest, BelowEightyByTwentyFiveTheZoomLayoutIsUsedAndTheMessageLineSaysSo) {
  for (TerminalSize size : {TerminalSize{70, 20}, TerminalSize{64, 18}, TerminalSize{79, 40}}) {
    const std::string what = std::to_string(size.columns) + "x" + std::to_string(size.rows);
    Program p;
    p.term.set_size(size);
    ASSERT_EQ(p.run("<Snap><Down><Snap><Esc>q"), 0) << what;
    EXPECT_EQ(message_on(p.term.snapshot(0), 14), "Terminal " + what + " is below 80x25: zoom layout used") << what;
    EXPECT_EQ(hint_on(p.term.snapshot(0), 16), EDITOR_HINT) << what;
    // Said once: the next key brings the status line.
    EXPECT_EQ(p.term.snapshot(1).text({14, 14, 4, 20}), "C:1 L:2 T:0 O:0  |\n") << what;
    EXPECT_EQ(p.term.offscreen_writes(), 0) << what;
  }
}

TEST(TerminalSizeTest, OnAnEvenSmallerTerminalTheLinesOfTheLayoutAreTheRowsThereAre) {
  Program p;
  p.term.set_size({60, 13});
  ASSERT_EQ(p.run("<Snap><PgDn><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0), 9), "Terminal 60x13: 6 rows, columns 61-64 cut");
  EXPECT_EQ(hint_on(p.term.snapshot(0), 11), EDITOR_HINT);
  // A page is the window's six rows less one.
  EXPECT_EQ(p.term.snapshot(1).text({9, 9, 4, 20}), "C:1 L:6 T:5 O:0  |\n");
}

TEST(TerminalSizeTest, TheSizeMessageWaitsForAMessageOfTheStartUp) {
  Program p;
  p.write_sheets(sheet_block("*default*", {4, 72, 0}));  // a corrupt sheet
  p.term.set_size({70, 20});
  ASSERT_EQ(p.run("<Snap><Down><Snap><Down><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0), 14), "Corrupt sheet (cleared)");
  EXPECT_EQ(message_on(p.term.snapshot(1), 14), "Terminal 70x20 is below 80x25: zoom layout used");
  EXPECT_EQ(message_on(p.term.snapshot(2), 14), "");
}

TEST(TerminalSizeTest, AResizedTerminalIsDrawnAnewAtItsSize) {
  Program p;
  p.write_sheets(sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 0, 5, 24, "Hello"}}));
  p.term.push_keys("<Down><Snap>");
  p.term.push_resize({70, 20});
  p.term.push_keys("<Snap><Down><Snap>");
  p.term.push_resize({100, 30});
  p.term.push_keys("<Snap>");
  ASSERT_EQ(p.run("<Esc>q"), 0);
  EXPECT_EQ(p.term.snapshot(0).text({21, 21, 4, 20}), "C:1 L:2 T:0 O:0  |\n");
  // At 70x20: the zoom layout, its message, the hint two rows below.
  const ScreenGrid& small = p.term.snapshot(1);
  EXPECT_EQ(small.text({1, 2, 0, 20}), "         *default*   |\n    Hello            |\n");
  EXPECT_EQ(message_on(small, 14), "Terminal 70x20 is below 80x25: zoom layout used");
  EXPECT_EQ(hint_on(small, 16), EDITOR_HINT);
  EXPECT_EQ(small.text({21, 23, 0, 79}), std::string(80, ' ') + "|\n" + std::string(80, ' ') + "|\n" +
                                              std::string(80, ' ') + "|\n");
  EXPECT_EQ(p.term.snapshot(2).text({14, 14, 4, 20}), "C:1 L:3 T:0 O:0  |\n");
  // Back to a large terminal: the layout of 80x25 without a message.
  const ScreenGrid& large = p.term.snapshot(3);
  EXPECT_EQ(large.text({21, 21, 4, 20}), "C:1 L:3 T:0 O:0  |\n");
  EXPECT_EQ(hint_on(large, 23), EDITOR_HINT);
  EXPECT_EQ(large.text({14, 16, 0, 79}), std::string(80, ' ') + "|\n" + std::string(80, ' ') + "|\n" +
                                              std::string(80, ' ') + "|\n");
  EXPECT_EQ(p.term.offscreen_writes(), 0);
}

TEST(TerminalSizeTest, AWindowLowerThanTheCursorsLineMovesToShowIt) {
  Program p;
  p.term.push_keys(test::repeat("<Down>", 17) + "<Snap>");
  p.term.push_resize({70, 20});
  p.term.push_keys("<Snap><C-l><Snap>");
  ASSERT_EQ(p.run("<Esc>q"), 0);
  EXPECT_EQ(p.term.snapshot(0).text({21, 21, 4, 20}), "C:1 L:18 T:0 O:0 |\n");
  // Line 18 in a window of 11 rows: the window starts at line 8.
  EXPECT_EQ(p.term.snapshot(1).cursor_row, 12);
  EXPECT_EQ(p.term.snapshot(2).text({14, 14, 4, 20}), "C:1 L:18 T:7 O:0 |\n");
}

TEST(TerminalSizeTest, AResizeWhileAMenuIsOpenLaysOutOnceItCloses) {
  Program p;
  p.term.push_keys("<Esc>");
  p.term.push_resize({70, 20});
  p.term.push_keys("<Snap><Esc><Snap>");
  ASSERT_EQ(p.run("<Esc>q"), 0);
  // The menu stays where it opened and answers its keys.
  EXPECT_NE(p.term.snapshot(0).row_text(7).find("Load sheet      [L]"), std::string::npos);
  EXPECT_EQ(message_on(p.term.snapshot(1), 14), "Terminal 70x20 is below 80x25: zoom layout used");
  EXPECT_EQ(hint_on(p.term.snapshot(1), 16), EDITOR_HINT);
}

}  // namespace
}  // namespace mivo
