// Tests for the menu window.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/memory_terminal.h"

namespace mivo {
namespace {

const MenuItem MAIN_MENU[] = {
    {'l', "Load sheet      [L]"}, {'s', "Save sheet      [S]"}, {'p', "Print report    [P]"},
    {'u', "Setup sheet     [U]"}, {'e', "Erase fields    [E]"}, {'n', "New sheet       [N]"},
    {'r', "Remove sheet    [R]"}, {'q', "Quit to Mivo    [Q]"},
};

constexpr ColorBlock COLOURS{.base = 0x1E, .frame = 0x30, .text = 0x3F, .item = 0x44, .bar = 0x6F};
const std::vector<std::pair<std::uint8_t, char>> LEGEND{{0x07, '.'}, {0x30, 'f'}, {0x3F, 't'}, {0x6F, 'B'}};
// Corners 1 to 4 (top-left, top-right, bottom-left, bottom-right), then the lines.
const BorderChars BORDER = BorderChars::from_text("1234-|");

// The bar column of the main menu at (30, 5), one attribute letter per item row.
std::string bar_column(const MemoryTerminal& term) {
  std::string column;
  for (int r = 6; r <= 13; ++r) column += term.attrs({r, r, 32, 32}, LEGEND)[0];
  return column;
}

TEST(MenuTest, EightItemMenuFillsItsBoxWithTheBarOnTheInitialItem) {
  MemoryTerminal term;
  // No key is given: the menu is seen as it waits for the first one.
  EXPECT_THROW(run_menu(term, {30, 5}, MAIN_MENU, {COLOURS, BORDER}), std::runtime_error);
  EXPECT_EQ(term.text({4, 15, 29, 53}),
            "                         |\n"
            " 1---------------------2 |\n"
            " | Load sheet      [L] | |\n"
            " | Save sheet      [S] | |\n"
            " | Print report    [P] | |\n"
            " | Setup sheet     [U] | |\n"
            " | Erase fields    [E] | |\n"
            " | New sheet       [N] | |\n"
            " | Remove sheet    [R] | |\n"
            " | Quit to Mivo    [Q] | |\n"
            " 3---------------------4 |\n"
            "                         |\n");
  EXPECT_EQ(term.attrs({4, 15, 29, 53}, LEGEND),
            ".........................|\n"
            ".fffffffffffffffffffffff.|\n"
            ".ffBBBBBBBBBBBBBBBBBBBff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fftttttttttttttttttttff.|\n"
            ".fffffffffffffffffffffff.|\n"
            ".........................|\n")
      << term.dump();
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(MenuTest, ShorterTextsArePaddedToTheWidestAndTheBarCoversOnlyTheTextColumns) {
  MemoryTerminal term;
  const MenuItem items[] = {{'a', "Alpha"}, {'b', "Be"}};
  term.push_keys("<Down>");
  EXPECT_THROW(run_menu(term, {10, 3}, items, {COLOURS, BORDER}), std::runtime_error);
  EXPECT_EQ(term.text({3, 6, 10, 19}),
            "1-------2 |\n"
            "| Alpha | |\n"
            "| Be    | |\n"
            "3-------4 |\n");
  EXPECT_EQ(term.attrs({3, 6, 10, 19}, LEGEND),
            "fffffffff.|\n"
            "fftttttff.|\n"
            "ffBBBBBff.|\n"
            "fffffffff.|\n");
}

TEST(MenuTest, KeysMoveTheBarChooseOrCancel) {
  struct Case {
    const char* keys;
    int initial;
    int result;
  };
  const Case cases[] = {
      {"<Enter>", 0, 0},
      {"<Right>", 2, 2},           // cursor right chooses like Enter
      {"<Esc>", 3, -1},
      {"<Left>", 3, -1},           // cursor left cancels like Escape
      {"<Down><Enter>", 0, 1},
      {"<C-n><Enter>", 0, 1},
      {"<Up><Enter>", 3, 2},
      {"<C-p><Enter>", 3, 2},
      {"<Up><Enter>", 0, 7},       // wraps from the first item to the last
      {"<Down><Enter>", 7, 0},     // and from the last to the first
      {"<Up><Down><Enter>", 0, 0},
      {"l", 5, 0},                 // an item key chooses at once
      {"<Down><Down>q", 0, 7},
      {"L<Enter>", 4, 4},          // the shifted letter is not the item key
      {"x<Down><Enter>", 5, 6},    // a key of no item is ignored
      {"<Enter>", 9, 7},           // an initial index past the end starts on the last item
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    term.push_keys(c.keys);
    EXPECT_EQ(run_menu(term, {30, 5}, MAIN_MENU, {COLOURS, BORDER}, c.initial), c.result)
        << c.keys << " from " << c.initial;
    EXPECT_EQ(term.keys_left(), 0u) << c.keys << " from " << c.initial;
    EXPECT_EQ(term.offscreen_writes(), 0) << c.keys << " from " << c.initial;
  }
}

TEST(MenuTest, TheEarlierOfTwoItemsWithTheSameKeyIsChosen) {
  MemoryTerminal term;
  const MenuItem items[] = {{'x', "Other"}, {'a', "First"}, {'a', "Second"}};
  term.push_keys("a");
  EXPECT_EQ(run_menu(term, {0, 0}, items, {}, 2), 1);
}

TEST(MenuTest, BarFollowsTheSelectionAndWrapsRound) {
  struct Case {
    const char* keys;
    const char* bar;  // attribute letters of the item rows while the next key is awaited
  };
  const Case cases[] = {
      {"<Down>", "tBtttttt"},
      {"<Down><Down><Up>", "tBtttttt"},
      {"<Up>", "tttttttB"},
      {"<Up><Down>", "Bttttttt"},
      {"zL", "Bttttttt"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    term.push_keys(c.keys);
    EXPECT_THROW(run_menu(term, {30, 5}, MAIN_MENU, {COLOURS, BORDER}), std::runtime_error) << c.keys;
    EXPECT_EQ(bar_column(term), c.bar) << c.keys << "\n" << term.dump();
    EXPECT_EQ(term.offscreen_writes(), 0) << c.keys;
  }
}

TEST(MenuTest, EndingLeavesNoBarAndTheBaseColourCurrent) {
  for (const char* keys : {"<Down><Down><Enter>", "<Down><Esc>", "<Down>q"}) {
    MemoryTerminal term;
    term.push_keys(keys);
    run_menu(term, {30, 5}, MAIN_MENU, {COLOURS, BORDER});
    EXPECT_EQ(bar_column(term), "tttttttt") << keys;
    EXPECT_EQ(term.attribute(), COLOURS.base) << keys;
  }
}

TEST(MenuTest, WithoutColoursAndBorderTheFrameIsABandOfTheDefaultBlock) {
  MemoryTerminal term;
  const MenuItem items[] = {{'a', "Alpha"}, {'b', "Beta"}};
  term.push_keys("<Down>");
  EXPECT_THROW(run_menu(term, {1, 1}, items), std::runtime_error);
  EXPECT_EQ(term.text({0, 5, 0, 10}),
            "           |\n"
            "           |\n"
            "   Alpha   |\n"
            "   Beta    |\n"
            "           |\n"
            "           |\n");
  // The frame and texts in 0x70, the bar in 0x07: like the screen around it.
  EXPECT_EQ(term.attrs({0, 5, 0, 10}, {{0x07, '.'}, {0x70, '#'}}),
            "...........|\n"
            ".#########.|\n"
            ".#########.|\n"
            ".##.....##.|\n"
            ".#########.|\n"
            "...........|\n");
  MemoryTerminal chosen;
  chosen.push_keys("<Enter>");
  run_menu(chosen, {1, 1}, items);
  EXPECT_EQ(chosen.attribute(), 0x70);
}

TEST(MenuTest, MissingBorderCharactersAreBlank) {
  MemoryTerminal term;
  const MenuItem items[] = {{'a', "Ab"}};
  const BorderChars corners_only = BorderChars::from_text("12");
  term.push_keys("<Esc>");
  EXPECT_EQ(run_menu(term, {0, 0}, items, {COLOURS, corners_only}), -1);
  EXPECT_EQ(term.text({0, 2, 0, 5}),
            "1    2|\n"
            "  Ab  |\n"
            "      |\n");
}

TEST(MenuTest, EntriesAreMeasuredInCellsAndBordersCanBeAnyCharacter) {
  const MenuItem items[] = {{'a', "M\u00FCller"}, {'b', "\u65E5\u672C\u8A9E"}};
  // Box-drawing characters; a wide character (here with a mark over it) cannot be a frame cell.
  const BorderChars drawn = BorderChars::from_text("\u250C\u2510\u2514\u2518\u2500\u2502");
  const BorderChars odd = BorderChars::from_text("\u65E5\u0301+\u2514\u2518\u2500\u2502");
  MemoryTerminal term;
  term.push_keys("<Enter><Enter>");
  EXPECT_EQ(run_menu(term, {10, 2}, items, {COLOURS, drawn}), 0);
  EXPECT_EQ(term.text({2, 5, 10, 20}),
            "\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510 |\n"
            "\u2502 M\u00FCller \u2502 |\n"
            "\u2502 \u65E5\u672C\u8A9E \u2502 |\n"
            "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518 |\n");
  EXPECT_EQ(menu_box_width(items), 10);
  EXPECT_EQ(run_menu(term, {10, 2}, items, {COLOURS, odd}), 0);
  EXPECT_EQ(term.text({2, 2, 10, 20}), " \u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500+ |\n");
}

TEST(MenuTest, AnEmptyMenuDrawsNothingAndReadsNoKey) {
  const MemoryTerminal untouched;
  MemoryTerminal term;
  EXPECT_EQ(run_menu(term, {0, 0}, std::span<const MenuItem>{}, {COLOURS, BORDER}), MENU_CANCELLED);
  EXPECT_EQ(term.text({}), untouched.text({}));
  EXPECT_EQ(term.attrs({}, LEGEND), untouched.attrs({}, LEGEND));
  EXPECT_EQ(term.attribute(), untouched.attribute());
}

TEST(MenuTest, AnEntryWiderThanTheScreenIsCutAtItsEdgeNotRefused) {
  const std::string thousand(1000, 'x');
  const std::vector<MenuItem> items{{'a', "short"}, {'b', thousand}};
  MemoryTerminal term;
  term.push_keys("<Down><Snap><Enter>");
  EXPECT_EQ(run_menu(term, {0, 0}, items, {COLOURS, BORDER}), 1);
  // The entries fill the grid from column 2; the right margin and frame fall off it.
  EXPECT_EQ(term.snapshot(0).text({0, 2, 0, 79}),
            "1" + std::string(79, '-') + "|\n" +
            "| short" + std::string(73, ' ') + "|\n" +
            "| " + std::string(78, 'x') + "|\n");
  EXPECT_EQ(term.snapshot(0).attrs({2, 2, 0, 79}, LEGEND), "ff" + std::string(78, 'B') + "|\n");
  EXPECT_EQ(term.offscreen_writes(), 0);
  EXPECT_EQ(menu_box_width(items), Terminal::COLUMNS + 4);
}

TEST(MenuTest, BoxesPastTheScreenEdgesAreCut) {
  const std::string widest(79, 'w');
  const MenuItem wide[] = {{'a', widest}};
  MemoryTerminal term;
  term.push_keys("<Enter>");
  // 83 columns from column 0: the right margin and frame fall off the grid.
  EXPECT_EQ(run_menu(term, {0, 22}, wide, {COLOURS, BORDER}), 0);
  EXPECT_EQ(term.text({22, 24, 0, 2}) + term.text({22, 24, 76, 79}),
            "1--|\n"
            "| w|\n"
            "3--|\n"
            "----|\n"
            "wwww|\n"
            "----|\n");
  EXPECT_EQ(term.offscreen_writes(), 0);

  const MenuItem items[] = {{'a', "Alpha"}, {'b', "Beta"}};
  MemoryTerminal corner;
  corner.push_keys("<Down><Enter>");
  // The top frame row and two columns lie above and left of the grid.
  EXPECT_EQ(run_menu(corner, {-3, -1}, items, {COLOURS, BORDER}), 1);
  EXPECT_EQ(corner.text({0, 2, 0, 6}),
            "lpha | |\n"
            "eta  | |\n"
            "-----4 |\n");
  EXPECT_EQ(corner.offscreen_writes(), 0);

  MemoryTerminal below;
  below.push_keys("<Up><Enter>");
  EXPECT_EQ(run_menu(below, {70, 23}, MAIN_MENU, {COLOURS, BORDER}), 7);
  EXPECT_EQ(below.text({23, 24, 70, 79}),
            "1---------|\n"
            "| Load she|\n");
  EXPECT_EQ(below.offscreen_writes(), 0);
}

}  // namespace
}  // namespace mivo
