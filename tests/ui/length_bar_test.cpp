// Tests for the length bar: its keys without a screen, and the cells it paints.
#include "ui/length_bar.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/memory_terminal.h"

namespace mivo {
namespace {

// The state is changed in place, so both the step returned and the length afterwards are checked.
// Growing stops once the length has reached the room, but shrinking works from any length above 0:
// 7 in a room of 5 cannot grow, yet goes down to 6.
TEST(LengthBarTest, KeysGrowAndShrinkTheBarWithinZeroAndTheRoom) {
  const struct {
    int length, room, key;
    LengthBarStep step;
    int after;
  } cases[] = {
      {3, 5, KEY_RIGHT, LengthBarStep::grown, 4},
      {3, 5, CTRL_F, LengthBarStep::grown, 4},
      {5, 5, KEY_RIGHT, LengthBarStep::stay, 5},
      {7, 5, KEY_RIGHT, LengthBarStep::stay, 7},  // a bar longer than its room stays so
      {0, 0, KEY_RIGHT, LengthBarStep::stay, 0},
      {3, 5, KEY_LEFT, LengthBarStep::shrunk, 2},
      {3, 5, CTRL_B, LengthBarStep::shrunk, 2},
      {0, 5, KEY_LEFT, LengthBarStep::stay, 0},
      {7, 5, KEY_LEFT, LengthBarStep::shrunk, 6},
      {3, 5, KEY_ENTER, LengthBarStep::accepted, 3},
      {3, 5, KEY_ESC, LengthBarStep::cancelled, 3},
      {3, 5, ':', LengthBarStep::cancelled, 3},
      {3, 5, KEY_UP, LengthBarStep::stay, 3},
      {3, 5, 'x', LengthBarStep::stay, 3},
  };
  for (const auto& c : cases) {
    LengthBarState state{c.length, c.room};
    EXPECT_EQ(length_bar_step(state, c.key), c.step) << c.length << "/" << c.room << " " << key_name(c.key);
    EXPECT_EQ(state.length, c.after) << c.length << "/" << c.room << " " << key_name(c.key);
  }
}

TEST(LengthBarTest, DigitsTypeTheLengthUpToTheRoom) {
  const struct {
    int length, room;
    const char* keys;
    int after;
    bool stopped;  // the typed number was more than the room
  } cases[] = {
      {0, 20, "7", 7, false},
      {0, 20, "12", 12, false},
      {5, 20, "3", 3, false},      // the first digit starts a new number
      {0, 20, "012", 12, false},
      {0, 20, "25", 20, true},     // stopped at the room
      {0, 20, "25<BS>", 2, false},
      {0, 20, "12<BS><BS>", 0, false},
      {0, 20, "1<BS><BS>", 0, false},
      {14, 20, "<BS>", 1, false},  // Backspace takes a digit of the length shown
      {14, 20, "<BS><BS>9", 9, false},
      {4, 20, "<Right>1", 1, false},
      {4, 20, "1<Right>2", 2, false},  // after an arrow key a digit starts anew
      {4, 20, "1<Right>", 2, false},
      {0, 20, "99999", 20, true},  // a fifth digit changes nothing
      {3, 0, "5", 0, true},
      {0, 20, "<Left>", 0, false},
  };
  for (const auto& c : cases) {
    LengthBarState state{c.length, c.room};
    for (int key : parse_keys(c.keys)) length_bar_step(state, key);
    EXPECT_EQ(state.length, c.after) << c.length << " " << c.keys;
    EXPECT_EQ(state.stopped_at_room(), c.stopped) << c.length << " " << c.keys;
  }
  LengthBarState state{0, 20};
  EXPECT_EQ(length_bar_step(state, '4'), LengthBarStep::typed);
  EXPECT_EQ(length_bar_step(state, KEY_BACKSPACE), LengthBarStep::typed);
  EXPECT_EQ(length_bar_step(state, KEY_BACKSPACE), LengthBarStep::stay);
}

TEST(LengthBarTest, TheBarFollowsTheDigitsAndShowsWhereItStopped) {
  MemoryTerminal term;
  term.set_attribute(0x1F);
  term.clear();
  const LengthBarPlace at{{10, 5}, {4, 21}};
  const LengthBarLook look{0x3F, 0x70, 0x1F};
  LengthBarState state{2, 6};
  term.push_keys("5<Snap>9<Snap><BS><Snap><Enter>");
  EXPECT_TRUE(run_length_bar(term, at, look, state));
  EXPECT_EQ(state.length, 5);
  const std::vector<std::pair<std::uint8_t, char>> legend = {{0x1F, '.'}, {0x3F, 'b'}, {0x70, 'l'}};
  EXPECT_EQ(term.snapshot(0).attrs({5, 5, 9, 18}, legend), ".bbbbb....|\n");
  EXPECT_EQ(term.snapshot(0).text({21, 21, 0, 20}), "    L:5              |\n");
  EXPECT_EQ(term.snapshot(0).cursor_column, 15);
  // 59 is more than the room of 6: the bar stops there, and says so.
  EXPECT_EQ(term.snapshot(1).attrs({5, 5, 9, 18}, legend), ".bbbbbb...|\n");
  EXPECT_EQ(term.snapshot(1).text({21, 21, 0, 20}), "    L:6 (room 6)     |\n");
  // Backspace takes the 9 back; the cell that left the bar is in `left`.
  EXPECT_EQ(term.snapshot(2).attrs({5, 5, 9, 18}, legend), ".bbbbbl...|\n");
  EXPECT_EQ(term.snapshot(2).text({21, 21, 0, 20}), "    L:5              |\n");
}

TEST(LengthBarTest, TheBarPaintsItsCellsAndShowsItsLength) {
  MemoryTerminal term;
  // The screen is cleared in 0x1F first, so that cells outside the bar read as '.' in the legend
  // below.
  term.set_attribute(0x1F);
  term.clear();
  // Places are given as column, then row: the bar starts at column 10 of row 5 and the length
  // shows at column 4 of row 21. The regions read back below go the other way, with rows first.
  const LengthBarPlace at{{10, 5}, {4, 21}};
  const LengthBarLook look{0x3F, 0x70, 0x1F};
  LengthBarState state{2, 4};
  // From 2 the first two Rights reach the room of 4 and the third does nothing. Left then gives 3,
  // the length that Enter accepts.
  term.push_keys("<Snap><Right><Right><Right><Snap><Left><Snap><Enter>");
  EXPECT_TRUE(run_length_bar(term, at, look, state));
  EXPECT_EQ(state.length, 3);
  const std::vector<std::pair<std::uint8_t, char>> legend = {{0x1F, '.'}, {0x3F, 'b'}, {0x70, 'l'}};
  EXPECT_EQ(term.snapshot(0).attrs({5, 5, 9, 16}, legend), ".bb.....|\n");
  EXPECT_EQ(term.snapshot(0).text({21, 21, 0, 10}), "    L:2    |\n");
  // The cursor stands on the first cell after the bar: 10 + 2 = 12.
  EXPECT_EQ(term.snapshot(0).cursor_column, 12);
  // At its room the bar stops growing.
  EXPECT_EQ(term.snapshot(1).attrs({5, 5, 9, 16}, legend), ".bbbb...|\n");
  EXPECT_EQ(term.snapshot(1).text({21, 21, 0, 10}), "    L:4    |\n");
  EXPECT_EQ(term.snapshot(1).cursor_column, 14);
  // The cell that leaves the bar takes the look's `left`.
  EXPECT_EQ(term.snapshot(2).attrs({5, 5, 9, 16}, legend), ".bbbl...|\n");
  EXPECT_EQ(term.snapshot(2).cursor_row, 5);
}

TEST(LengthBarTest, EscapeKeepsTheLengthReachedButCancels) {
  MemoryTerminal term;
  LengthBarState state{1, 9};
  term.push_keys("<Right><Esc>");
  // Escape makes the result false but does not put the old length back. A caller that needs the
  // length from before must keep its own copy.
  EXPECT_FALSE(run_length_bar(term, {{0, 3}, {0, 21}}, {}, state));
  EXPECT_EQ(state.length, 2);
}

}  // namespace
}  // namespace mivo
