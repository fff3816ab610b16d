// Tests for the help window: its box, its keys, its rows, and the cells it puts back.
#include "ui/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "support/memory_terminal.h"

namespace mivo {
namespace {

constexpr std::string_view SHORT_LINES[] = {
    "Enter\taccept",
    "Esc, Left\tcancel",
    "A line as it is.",
};
const HelpPage SHORT_PAGE{"Help: test", SHORT_LINES};

const HelpLook LOOK{0x30, 0x31, 0x34, BorderChars::from_text("1234-|")};
const std::vector<std::pair<std::uint8_t, char>> LEGEND{{0x1F, '.'}, {0x30, 'f'}, {0x31, 't'}, {0x34, 'k'}};

// A page of n numbered lines "line 1", "line 2", ...
struct NumberedPage {
  explicit NumberedPage(int n) {
    for (int i = 1; i <= n; ++i) texts.push_back("line " + std::to_string(i));
    for (const std::string& t : texts) lines.push_back(t);
  }
  HelpPage page() const { return {"Numbers", lines}; }
  std::vector<std::string> texts;
  std::vector<std::string_view> lines;
};

TEST(HelpWindowTest, TheBoxTakesWhatTheLinesNeedCentredInTheArea) {
  // Keys in a column of their own: the widest, "Esc, Left", and two blanks;
  // then the frame and a blank either side.
  const Box box = help_box({0, 2, 80, 18}, SHORT_PAGE);
  EXPECT_EQ(box.width, 9 + 2 + 6 + 4);
  EXPECT_EQ(box.height, 5);
  EXPECT_EQ(box.column, (80 - 21) / 2);
  EXPECT_EQ(box.row, 2 + (18 - 5) / 2);
  // No larger than the area.
  const NumberedPage long_page(40);
  const Box low = help_box({0, 2, 64, 11}, long_page.page());
  EXPECT_EQ(low.height, 11);
  EXPECT_EQ(low.row, 2);
}

TEST(HelpWindowTest, ItShowsTitleLinesAndTheKeyThatClosesIt) {
  MemoryTerminal term;
  term.set_attribute(0x1F);
  term.clear();
  term.push_keys("<Snap><Esc>");
  run_help_window(term, {0, 2, 80, 18}, LOOK, SHORT_PAGE);
  const ScreenGrid& shot = term.snapshot(0);
  EXPECT_EQ(shot.text({8, 12, 29, 49}), "1--- Help: test ----2|\n"
                                        "| Enter      accept ||\n"
                                        "| Esc, Left  cancel ||\n"
                                        "| A line as it is.  ||\n"
                                        "3--- [Esc]=close ---4|\n");
  EXPECT_EQ(shot.attrs({9, 11, 28, 50}, LEGEND), ".ffkkkkkkkkkkkttttttff.|\n"
                                                 ".ffkkkkkkkkkkkttttttff.|\n"
                                                 ".fftttttttttttttttttff.|\n");
}

TEST(HelpWindowTest, ALongPageScrollsAndSaysWhichLinesShow) {
  const NumberedPage numbers(30);
  MemoryTerminal term;
  term.push_keys("<Snap><Down><Down><Snap><End><Snap><Down><PgUp><Snap><Home><Up><Snap><Enter>");
  run_help_window(term, {0, 2, 64, 11}, LOOK, numbers.page());
  // The box is as wide as its bottom line needs at its longest.
  const Box box = help_box({0, 2, 64, 11}, numbers.page());
  ASSERT_EQ(box.width, 41);
  const auto first_and_footer = [&](std::size_t i) {
    const ScreenGrid& shot = term.snapshot(i);
    return shot.text({3, 3, box.column, box.column + 9}) + shot.text({12, 12, box.column, box.column + 40});
  };
  EXPECT_EQ(first_and_footer(0), "| line 1  |\n3- [Up/Down]=more, [Esc]=close  1-9/30 -4|\n");
  EXPECT_EQ(first_and_footer(1), "| line 3  |\n3 [Up/Down]=more, [Esc]=close  3-11/30 -4|\n");
  EXPECT_EQ(first_and_footer(2), "| line 22 |\n3 [Up/Down]=more, [Esc]=close  22-30/30 4|\n");
  EXPECT_EQ(first_and_footer(3), "| line 14 |\n3 [Up/Down]=more, [Esc]=close  14-22/30 4|\n");
  EXPECT_EQ(first_and_footer(4), "| line 1  |\n3- [Up/Down]=more, [Esc]=close  1-9/30 -4|\n");
}

TEST(HelpWindowTest, KeysScrollWithinThePageAndCloseIt) {
  const struct {
    int first, key;
    HelpStep step;
    int after;
  } cases[] = {
      {0, KEY_DOWN, HelpStep::scrolled, 1}, {0, CTRL_N, HelpStep::scrolled, 1},
      {21, KEY_DOWN, HelpStep::stay, 21},   {0, KEY_UP, HelpStep::stay, 0},
      {5, CTRL_P, HelpStep::scrolled, 4},   {0, KEY_PGDN, HelpStep::scrolled, 8},
      {20, CTRL_V, HelpStep::scrolled, 21}, {9, KEY_PGUP, HelpStep::scrolled, 1},
      {3, CTRL_T, HelpStep::scrolled, 0},   {4, KEY_HOME, HelpStep::scrolled, 0},
      {4, KEY_END, HelpStep::scrolled, 21}, {4, KEY_ESC, HelpStep::closed, 4},
      {4, KEY_ENTER, HelpStep::closed, 4},  {4, KEY_F1, HelpStep::closed, 4},
      {4, 'q', HelpStep::stay, 4},          {4, KEY_LEFT, HelpStep::stay, 4},
  };
  for (const auto& c : cases) {
    HelpState state{c.first, 30, 9};
    EXPECT_EQ(help_step(state, c.key), c.step) << c.first << " " << key_name(c.key);
    EXPECT_EQ(state.first, c.after) << c.first << " " << key_name(c.key);
  }
  HelpState fits{0, 3, 9};
  EXPECT_EQ(help_step(fits, KEY_DOWN), HelpStep::stay);
  EXPECT_EQ(help_step(fits, KEY_END), HelpStep::stay);
}

TEST(HelpWindowTest, ClosingPutsBackEveryCellItCoveredAndNothingElse) {
  MemoryTerminal term;
  term.set_attribute(0x1F);
  term.clear();
  // Texts under and beside the box (columns 29 to 49 on rows 8 to 12), with
  // wide characters: on even rows 本 starts at the box's left edge and 語
  // ends at its right edge; on odd rows 日 crosses the left edge and 語 the
  // right one.
  for (int r = 0; r < Terminal::ROWS; ++r) {
    term.set_attribute(static_cast<std::uint8_t>(0x10 + r % 7));
    term.move(0, r);
    term.put_text(std::string(27 + r % 2, static_cast<char>('a' + r % 26)) + "日本" + std::string(17, '=') + "語" +
                  std::string(30, '+'));
  }
  term.move(5, 7);
  term.set_attribute(0x4E);
  const ScreenGrid before = term.grid();

  term.push_keys("<Snap><Esc>");
  run_help_window(term, {0, 2, 80, 18}, LOOK, SHORT_PAGE);
  const ScreenGrid& shown = term.snapshot(0);
  for (int r = 0; r < Terminal::ROWS; ++r) {
    for (int c = 0; c < Terminal::COLUMNS; ++c) {
      // While it is open, a wide character it cuts shows as blanks on the
      // terminal too, outside the box as well.
      const bool covered = r >= 8 && r <= 12 && ((c >= 29 && c <= 49) || (r % 2 == 1 && (c == 28 || c == 50)));
      if (!covered) {
        EXPECT_EQ(shown.cell(c, r), before.cell(c, r)) << "while open, at " << c << "," << r;
      }
      EXPECT_EQ(term.cell(c, r), before.cell(c, r)) << "after, at " << c << "," << r;
    }
  }
  // What was put back, the rest of a wide character coming with its first
  // cell: on even rows the box's 21 cells less two, on odd rows a cell more
  // either side less three.
  EXPECT_EQ(term.grid().puts - shown.puts, 3u * 19u + 2u * 20u);
  EXPECT_EQ(term.column(), 5);
  EXPECT_EQ(term.row(), 7);
  EXPECT_EQ(term.attribute(), 0x4E);
}

TEST(HelpWindowTest, AnAreaOfNoRowsShowsNothing) {
  MemoryTerminal term;
  run_help_window(term, {0, 2, 80, 0}, LOOK, SHORT_PAGE);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(term.grid().puts, 0u);
}

}  // namespace
}  // namespace mivo
