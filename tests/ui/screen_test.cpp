// Tests for clearing the screen, the hint line and the message line.
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_terminal.h"

namespace mivo {
namespace {

constexpr std::uint8_t BACKGROUND = 0x1F;  // color-background
constexpr std::uint8_t INFOTEXT = 0x6F;    // color-infotext
constexpr std::uint8_t ALERT = 0x4E;       // color-alert
constexpr std::uint8_t OTHER = 0x07;

// attrs() prints one letter per cell from this table, so colours can be compared as strings just
// as texts are.
const std::vector<std::pair<std::uint8_t, char>> LEGEND{
    {BACKGROUND, '.'}, {INFOTEXT, 'i'}, {ALERT, 'a'}, {OTHER, 'g'}};

// Fills a row with a pattern so that clearing and untouched cells can be told apart.
void scribble_row(MemoryTerminal& term, int row) {
  // The terminal is left with this attribute set, so code under test that does not choose its own
  // colour shows up as 'g'.
  term.set_attribute(OTHER);
  term.move(0, row);
  for (int c = 0; c < Terminal::COLUMNS; ++c) term.put_char(static_cast<std::uint8_t>('a' + c % 26));
}

// A full 80-column row: blanks, then `shown` from `column` on, then blanks.
std::string row_with(int column, const std::string& shown) {
  // `column` must not be negative, as the cast would make it huge. The resize below counts bytes,
  // not cells, so `shown` has to be ASCII for the row to come out 80 cells wide.
  std::string row(static_cast<std::size_t>(column), ' ');
  row += shown;
  row.resize(Terminal::COLUMNS, ' ');
  return row + "|\n";
}

TEST(ScreenTest, ClearScreenFillsTheGridInTheBackgroundColour) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  // The last row is filled first, so the test also proves that clearing reaches the bottom of the
  // grid.
  scribble_row(term, 24);
  screen.clear_screen();
  EXPECT_EQ(term.row_text(24), row_with(0, ""));
  std::string all_background;
  for (int r = 0; r < Terminal::ROWS; ++r) all_background += std::string(80, '.') + "|\n";
  EXPECT_EQ(term.attrs({0, 24, 0, 79}, LEGEND), all_background);
  EXPECT_EQ(term.attribute(), BACKGROUND);
}

// Where a hint or a message starts, for texts of even and odd length in both layouts.
TEST(ScreenTest, HintsAndMessagesAreCentredOnTheLayoutWidth) {
  struct Case {
    bool zoom;
    bool message;
    std::string text;
    int row;
    int column;  // of the opening blank of a hint, of ">>> " of a message
  };
  const std::string even(24, 'e');
  const std::string odd(25, 'o');
  // Half the length is rounded down, so 24 and 25 characters start alike. The normal layout
  // centres on column 40: a hint at 40 - 12 - 1 = 27, a message at 40 - 12 - 4 = 24. Zoom centres
  // on column 32, which gives 19 and 16.
  const Case cases[] = {
      {false, false, "Main menu: manage sheets", 23, 27},
      {false, false, odd, 23, 27},
      {false, true, even, 21, 24},
      {false, true, odd, 21, 24},
      {true, false, "Main menu: manage sheets", 16, 19},
      {true, false, odd, 16, 19},
      {true, true, even, 14, 16},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    Settings settings;
    Screen screen(term, settings);
    // The geometry has to be set before anything is shown, since it decides both the row and the
    // centre.
    screen.set_geometry(Geometry::for_zoom(c.zoom));
    std::string shown;
    if (c.message) {
      screen.show_message(c.text);
      shown = ">>> " + c.text + " <<<";
    } else {
      screen.show_hint(c.text);
      shown = " " + c.text + " ";
    }
    const std::string label = (c.zoom ? "zoom " : "") + std::string(c.message ? "message " : "hint ") + c.text;
    EXPECT_EQ(term.row_text(c.row), row_with(c.column, shown)) << label;
    std::string colours(static_cast<std::size_t>(c.column), '.');
    colours.append(shown.size(), c.message ? 'a' : 'i');
    // The background is expected out to column 79 in zoom too, although that layout is narrower
    // than the grid.
    colours.resize(Terminal::COLUMNS, '.');
    EXPECT_EQ(term.attrs({c.row, c.row, 0, 79}, LEGEND), colours + "|\n") << label;
    EXPECT_EQ(term.offscreen_writes(), 0) << label;
  }
}

TEST(ScreenTest, HintsAndMessagesAreCentredByTheirCellsNotTheirBytes) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  // 14 cells in 16 bytes: the blank before it at 40 - 7 - 1.
  screen.show_hint("Gr\u00FC\u00DFe aus K\u00F6ln");
  EXPECT_EQ(term.text({23, 23, 31, 48}), "  Gr\u00FC\u00DFe aus K\u00F6ln  |\n");
  // The hint's colour covers its two blanks as well: 14 + 2 = 16 cells, columns 32 to 47, with
  // background on both sides.
  EXPECT_EQ(term.attrs({23, 23, 31, 48}, LEGEND), ".iiiiiiiiiiiiiiii.|\n");
  // 16 cells in 24 bytes: ">>> " at 40 - 8 - 4.
  screen.show_message("\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8");
  EXPECT_EQ(term.text({21, 21, 27, 52}),
            " >>> \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 <<< |\n");
  // A wide character gives two letters here but a single character in text(): 4 + 16 + 4 = 24
  // cells in the alert colour.
  EXPECT_EQ(term.attrs({21, 21, 27, 52}, LEGEND), "." + std::string(24, 'a') + ".|\n");
}

// Both texts begin at column 28: the hint's opening blank is at 27, and the message's four-cell
// mark starts at 24.
TEST(ScreenTest, HintAndMessageTextsLineUp) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  screen.show_hint("Main menu: manage sheets");
  screen.show_message("Main menu: manage sheets");
  EXPECT_EQ(term.text({21, 21, 24, 55}), ">>> Main menu: manage sheets <<<|\n");
  EXPECT_EQ(term.text({23, 23, 24, 55}), "    Main menu: manage sheets    |\n");
}

TEST(ScreenTest, HintClearsItsRowToTheLastPhysicalColumnInZoomMode) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  screen.set_geometry(Geometry::for_zoom(true));
  scribble_row(term, 16);
  screen.show_hint("Edit");
  // Centred in zoom, "Edit" has its opening blank at 32 - 2 - 1 = 29. The scribble beyond the
  // layout's 64 columns must be gone too.
  EXPECT_EQ(term.row_text(16), row_with(29, " Edit "));
  EXPECT_EQ(term.attrs({16, 16, 60, 79}, LEGEND), "....................|\n");
}

TEST(ScreenTest, HintsOffLeaveTheHintRowAsItWas) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  screen.show_hint("First hint");
  const std::string before = term.row_text(23);
  const std::string before_colours = term.attrs({23, 23, 0, 79}, LEGEND);
  // The setting changes after the screen was made, so show_hint has to look at its current value
  // on a call, not at one kept from construction.
  ASSERT_TRUE(settings.assign("show-hints", "0"));
  screen.show_hint("Second");
  EXPECT_EQ(term.row_text(23), before);
  EXPECT_EQ(term.attrs({23, 23, 0, 79}, LEGEND), before_colours);
  // Without this check the comparisons above would also pass if the first hint had never been
  // drawn.
  EXPECT_EQ(term.text({23, 23, 33, 46}), "  First hint  |\n");
}

TEST(ScreenTest, HintTextShowsWithHintsOffAndDoesNotClearTheRow) {
  MemoryTerminal term;
  Settings settings;
  ASSERT_TRUE(settings.assign("show-hints", "0"));
  Screen screen(term, settings);
  scribble_row(term, 23);
  screen.draw_hint_text("Generating record #12");
  // 21 characters: 40 - 10 - 1 = 29 for the opening blank.
  EXPECT_EQ(term.text({23, 23, 26, 54}), "abc Generating record #12 abc|\n");
  EXPECT_EQ(term.attrs({23, 23, 26, 54}, LEGEND), "ggg" + std::string(23, 'i') + "ggg|\n");
}

TEST(ScreenTest, MessageReplacesTheWholeRow) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  scribble_row(term, 21);
  screen.show_message("Sheet saved");
  // 11 characters: 40 - 5 - 4 = 31 for ">>> ".
  EXPECT_EQ(term.row_text(21), row_with(31, ">>> Sheet saved <<<"));
  EXPECT_EQ(term.attrs({21, 21, 0, 79}, LEGEND),
            "...............................aaaaaaaaaaaaaaaaaaa..............................|\n");
  // This has to be an ASSERT: the next line dereferences the optional, which is undefined when it
  // is empty.
  ASSERT_TRUE(screen.message_shown().has_value());
  EXPECT_EQ(*screen.message_shown(), "Sheet saved");
}

TEST(ScreenTest, ClearingTheMessageBlanksTheRowAndForgetsIt) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  screen.set_geometry(Geometry::for_zoom(true));
  screen.show_message("Sheet saved");
  ASSERT_TRUE(screen.message_shown().has_value());
  // The message is overwritten first, so the blank row below shows that clear_message wipes the
  // whole row and not just the cells the message took.
  scribble_row(term, 14);
  screen.clear_message();
  EXPECT_EQ(term.row_text(14), row_with(0, ""));
  EXPECT_EQ(term.attrs({14, 14, 0, 79}, LEGEND), std::string(80, '.') + "|\n");
  EXPECT_FALSE(screen.message_shown().has_value());
}

// Unlike clear_message, forget_message drops the remembered text without blanking the row, so the
// screen can still show a message that message_shown no longer reports.
TEST(ScreenTest, ForgettingTheMessageLeavesTheRowAlone) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  screen.show_message("Sheet saved");
  const std::string shown = term.row_text(21);
  screen.forget_message();
  EXPECT_FALSE(screen.message_shown().has_value());
  EXPECT_EQ(term.row_text(21), shown);
}

TEST(ScreenTest, TheLayoutFollowsTheTerminalsSize) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  term.set_size({70, 20});
  // The normal layout is asked for, but 70x20 is too small for it, so zoom is used and a notice
  // about that is held back.
  screen.set_layout(false);
  EXPECT_EQ(screen.geometry(), Geometry::for_zoom(true));
  // It waits for the status line, after what start-up may have to say.
  EXPECT_FALSE(screen.message_shown().has_value());
  screen.show_message("Corrupt sheet (cleared)");
  // Forgetting the current message lets the waiting notice through: it is drawn and becomes the
  // shown message. Its 47 characters start at 32 - 23 - 4 = 5.
  screen.forget_message();
  EXPECT_EQ(screen.message_shown().value_or(""), "Terminal 70x20 is below 80x25: zoom layout used");
  EXPECT_EQ(term.row_text(14), row_with(5, ">>> Terminal 70x20 is below 80x25: zoom layout used <<<"));
  screen.forget_message();  // said once
  EXPECT_FALSE(screen.message_shown().has_value());
  // The result tells whether the layout changed: false while the size is the same, true once
  // 100x30 allows the normal layout, then false again.
  EXPECT_FALSE(screen.follow_terminal_size());
  term.set_size({100, 30});
  EXPECT_TRUE(screen.follow_terminal_size());
  EXPECT_EQ(screen.geometry(), Geometry::for_zoom(false));
  EXPECT_FALSE(screen.follow_terminal_size());
}

TEST(ScreenTest, OnANarrowTerminalMessagesAndHintsMoveLeftToStayOnIt) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  term.set_size({50, 12});
  screen.set_layout(false);
  // No message has been shown yet; this call is what brings up the waiting notice about the size.
  screen.forget_message();
  // The usual zoom rows 14 and 16 would lie below a terminal of 12 rows, so the message goes to
  // row 8 and the hint to row 10.
  EXPECT_EQ(screen.geometry().status_row(), 8);
  // 41 characters and the marks: ends in the terminal's last column.
  EXPECT_EQ(term.text({8, 8, 0, 49}), " >>> Terminal 50x12: 5 rows, columns 51-64 cut <<<|\n");
  screen.show_hint("[Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu");
  // The 47 characters and two blanks make 49 cells. Centred they would start at 32 - 23 - 1 = 8
  // and run past column 49, so they move left to column 1.
  EXPECT_EQ(term.text({10, 10, 0, 49}), "  [Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu |\n");
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(ScreenTest, OverlongTextsAreCutAtTheGridsEdges) {
  MemoryTerminal term;
  Settings settings;
  Screen screen(term, settings);
  std::string long_text;
  for (int i = 0; i < 100; ++i) long_text += static_cast<char>('A' + i % 26);
  // The hint would start at 40 - 50 - 1 = -11: its blank and ten letters fall off the left.
  screen.show_hint(long_text);
  EXPECT_EQ(term.row_text(23), long_text.substr(10, 80) + "|\n");
  // The message would start at 40 - 50 - 4 = -14.
  screen.show_message(long_text);
  // The mark takes -14 to -11, so the text itself starts at -10, as in the hint, and the same 80
  // letters show with neither mark visible.
  EXPECT_EQ(term.row_text(21), long_text.substr(10, 80) + "|\n");
  // The rows below the message and the hint stay empty, which shows that the cut ends are not
  // wrapped onto them.
  EXPECT_EQ(term.row_text(22), row_with(0, ""));
  EXPECT_EQ(term.row_text(24), row_with(0, ""));
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(ScreenTest, PutClippedWritesOnlyInsideTheGrid) {
  struct Case {
    int column;
    int row;
    std::string expected_row;  // row 3 after writing "abcdef"
  };
  // At -3 the letters "abc" fall in columns -3 to -1 and "d" lands in 0. At -6 and at 80 the text
  // just misses the grid, as do rows -1 and 25 above and below it.
  const Case cases[] = {
      {-3, 3, row_with(0, "def")},
      {76, 3, row_with(76, "abcd")},
      {-6, 3, row_with(0, "")},
      {80, 3, row_with(0, "")},
      {0, -1, row_with(0, "")},
      {0, 25, row_with(0, "")},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    put_clipped(term, c.column, c.row, "abcdef");
    EXPECT_EQ(term.row_text(3), c.expected_row) << c.column << "," << c.row;
    // Row 4 would catch the "ef" cut off at column 76 if it ran on into the next row.
    EXPECT_EQ(term.row_text(4), row_with(0, "")) << c.column << "," << c.row;
    EXPECT_EQ(term.offscreen_writes(), 0) << c.column << "," << c.row;
  }
}

}  // namespace
}  // namespace mivo
