// Tests for the editor loop: cursor, scrolling, floating fields, deletion, quitting.
#include "edit/editor.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace mivo {
namespace {

using test::repeat;
using test::Session;

// Translates raw attribute bytes into letters, so that attrs() can be compared as a string with
// one letter per cell. In the expectations below 's' stands for the sheet's own cells, '.' for the
// screen around them and 'A' for a message. Tests that look at a menu's selection bar pass their
// own map, in which 0x6F becomes 'B'.
const std::vector<std::pair<std::uint8_t, char>> LEGEND = {
    {0x1F, '.'}, {0x78, 's'}, {0x6F, 'D'}, {0x3F, 'm'}, {0x4E, 'A'},
};

TEST(EditorTest, StartsOnAFullScreenWithHintAndStatusLine) {
  Session s;
  s.edit("<Snap>");
  const ScreenGrid& shot = s.term.snapshot(0);
  // Ranges are first row, last row, first column, last column, with both ends included. Each row
  // comes back closed by a bar and a newline, so trailing blanks count in the comparison.
  EXPECT_EQ(shot.text({1, 1, 0, 19}), "         *default*  |\n");
  EXPECT_EQ(shot.text({21, 21, 0, 20}), "    C:1 L:1 T:0 O:0  |\n");
  EXPECT_EQ(shot.text({23, 23, 14, 65}), "   [Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu  |\n");
  EXPECT_EQ(shot.attrs({2, 2, 0, 79}, LEGEND), "...." + std::string(72, 's') + "....|\n");
  EXPECT_EQ(shot.cursor_column, 4);
  EXPECT_EQ(shot.cursor_row, 2);
}

// Two steps right and one down reach sheet cell (2, 1). On screen that is column 2 + 4 = 6 and row
// 1 + 2 = 3, while C and L in the status line count from 1 and show 3 and 2.
TEST(EditorTest, TheCursorFollowsTheSheetCell) {
  Session s;
  s.edit("<Right><Right><Down><Snap>");
  const ScreenGrid& shot = s.term.snapshot(0);
  EXPECT_EQ(shot.cursor_column, 6);
  EXPECT_EQ(shot.cursor_row, 3);
  EXPECT_EQ(shot.text({21, 21, 4, 20}), "C:3 L:2 T:0 O:0  |\n");
}

// Without a floating field the wrap goes between 0 and 71, the last column of the 72. Home and
// Ctrl-A must go to 0 from the middle of the line, hence the two steps right before them.
TEST(EditorTest, ColumnsWrapAtTheSheetEdges) {
  const struct {
    const char* keys;
    int expected;
  } cases[] = {
      {"<Left>", 71},
      {"<C-b>", 71},
      {"<Left><Right>", 0},
      {"<Left><C-f>", 0},
      {"<Right><Right><Home>", 0},
      {"<Right><Right><C-a>", 0},
  };
  for (const auto& c : cases) {
    Session s;
    s.edit(c.keys);
    EXPECT_EQ(s.sheet.cursor_column, c.expected) << c.keys;
  }
}

// A floating field of 10 cells narrows the range to 72 - 10 = 62, so the wrap happens there and
// not at 71. The last case steps from 62 to 61 and back, which shows that 62 itself can be reached
// by moving right.
TEST(EditorTest, AFloatingFieldKeepsWithinTheSheetWhileItMoves) {
  const struct {
    const char* keys;
    int expected;
  } cases[] = {
      {"<Left>", 62},         // from 0 to the last column where it fits
      {"<Left><Right>", 0},   // from 62 it wraps to 0
      {"<Left><Left><Right>", 62},
  };
  for (const auto& c : cases) {
    Session s;
    s.add(FIELD_LITERAL, 0, 5, 10, "0123456789");
    s.sheet.cursor_line = 5;
    // The "m" picks up the field under the cursor and the final Enter places it, so the column is
    // read from the sheet's list and not from the cursor.
    s.edit(std::string("m") + c.keys + "<Enter>");
    // The list is empty if the field was not placed. ASSERT leaves the test here, before the next
    // line would follow a null pointer, so the remaining cases don't run either.
    ASSERT_NE(s.sheet.line_list(5), nullptr) << c.keys;
    EXPECT_EQ(s.sheet.line_list(5)->column, c.expected) << c.keys;
  }
}

TEST(EditorTest, LinesStopAtTheFirstAndTheLast) {
  Session s;
  s.edit("<Up><C-p>");
  EXPECT_EQ(s.sheet.cursor_line, 0);
  EXPECT_EQ(s.sheet.top_line, 0);
  Session t;
  t.edit(repeat("<Down>", 70) + "<Snap>");
  EXPECT_EQ(t.sheet.cursor_line, 59);
  EXPECT_EQ(t.sheet.top_line, 42);
  EXPECT_EQ(t.term.snapshot(0).text({21, 21, 4, 20}), "C:1 L:60 T:42 O:0|\n");
}

TEST(EditorTest, DownFromTheLastWindowRowScrollsByOneLine) {
  Session s;
  s.add(FIELD_LITERAL, 0, 18, 4, "next");
  s.edit(repeat("<Down>", 17) + "<Snap><Down><Snap>");
  EXPECT_EQ(s.term.snapshot(0).text({19, 19, 4, 7}), "    |\n");
  EXPECT_EQ(s.term.snapshot(0).cursor_row, 19);
  EXPECT_EQ(s.term.snapshot(1).text({19, 19, 4, 7}), "next|\n");
  EXPECT_EQ(s.term.snapshot(1).cursor_row, 19);
  EXPECT_EQ(s.sheet.top_line, 1);
}

// A page is 18 - 1 = 17 lines. Cursor and top line move together but are limited separately: the
// third PgDn puts the cursor on 51 while the top line stops at 42, and the fourth stops the cursor
// at 59. PgUp from there subtracts 17 from both, giving 42 and 25.
TEST(EditorTest, PageKeysMoveByTheWindowLessOneLine) {
  const struct {
    const char* keys;
    int line, top;
  } cases[] = {
      {"<PgDn>", 17, 17},
      {"<PgDn><PgDn>", 34, 34},
      {"<PgDn><PgDn><PgDn>", 51, 42},
      {"<PgDn><PgDn><PgDn><PgDn>", 59, 42},
      {"<C-v><C-v>", 34, 34},
      {"<Down><Down><Down><Down><Down><PgUp>", 0, 0},
      {"<PgDn><PgDn><C-t>", 17, 17},
      {"<PgDn><PgDn><PgDn><PgDn><PgUp>", 42, 25},
  };
  for (const auto& c : cases) {
    Session s;
    s.edit(c.keys);
    EXPECT_EQ(s.sheet.cursor_line, c.line) << c.keys;
    EXPECT_EQ(s.sheet.top_line, c.top) << c.keys;
  }
  Session zoomed;
  zoomed.zoom();
  zoomed.edit(repeat("<PgDn>", 6));
  EXPECT_EQ(zoomed.sheet.cursor_line, 59);
  EXPECT_EQ(zoomed.sheet.top_line, 49);
}

// The view has two positions here: offset 0, and 100 - 80 = 20 where the last columns fit. Column
// 79 is still visible at offset 0; column 80 switches to 20 and appears at screen column 60. Going
// back, the view stays at 20 until the cursor passes its left edge: column 20 is at screen column
// 0, and column 19 brings offset 0 back.
TEST(EditorTest, AWideSheetScrollsToItsLastColumnsAndBack) {
  Session s;
  s.sheet.settings.width = 100;
  s.sheet.settings.indent = 0;
  s.add(FIELD_LITERAL, 95, 0, 3, "end");
  s.sheet.modified = false;
  s.edit(repeat("<Right>", 79) + "<Snap><Right><Snap>" + repeat("<Left>", 60) + "<Snap><Left><Snap>");
  EXPECT_EQ(s.term.snapshot(0).text({21, 21, 0, 15}), "C:80 L:1 T:0 O:0|\n");
  EXPECT_EQ(s.term.snapshot(1).text({21, 21, 0, 16}), "C:81 L:1 T:0 O:20|\n");
  EXPECT_EQ(s.term.snapshot(1).text({2, 2, 75, 79}), "end  |\n");
  EXPECT_EQ(s.term.snapshot(1).cursor_column, 60);
  EXPECT_EQ(s.term.snapshot(2).text({21, 21, 0, 16}), "C:21 L:1 T:0 O:20|\n");
  EXPECT_EQ(s.term.snapshot(3).text({21, 21, 0, 15}), "C:20 L:1 T:0 O:0|\n");
  EXPECT_EQ(s.term.snapshot(3).cursor_column, 19);
}

// With 300 columns a single jump to the last offset, 300 - 80 = 220, would leave column 150 off
// the screen. The offset is then 150 - 79 = 71, which holds the cursor on the last screen column.
// At column 250 the offset is 220 and the cursor stands at 250 - 220 = 30.
TEST(EditorTest, SheetsWiderThanTwiceTheScreenKeepTheCursorOnScreen) {
  Session s;
  s.sheet.settings.width = 300;
  s.sheet.settings.indent = 0;
  s.edit(repeat("<Right>", 150) + "<Snap>" + repeat("<Right>", 100) + "<Snap>");
  EXPECT_EQ(s.term.snapshot(0).cursor_column, 79);
  EXPECT_EQ(s.term.snapshot(0).text({21, 21, 0, 17}), "C:151 L:1 T:0 O:71|\n");
  // Once the last columns fit, the view takes its scrolled position.
  EXPECT_EQ(s.term.snapshot(1).cursor_column, 30);
  EXPECT_EQ(s.term.snapshot(1).text({21, 21, 0, 18}), "C:251 L:1 T:0 O:220|\n");
  EXPECT_EQ(s.term.offscreen_writes(), 0);

  // A negative indent must act as 0 for both cursor and text, with no writes beyond the screen.
  Session negative;
  negative.sheet.settings.indent = -5;
  negative.add(FIELD_LITERAL, 0, 0, 5, "first");
  negative.edit("<Snap>");
  EXPECT_EQ(negative.term.snapshot(0).cursor_column, 0);
  EXPECT_EQ(negative.term.snapshot(0).text({2, 2, 0, 5}), "first |\n");
  EXPECT_EQ(negative.term.offscreen_writes(), 0);
}

// The cursor starts at column 70 inside a field of 10 cells, where the field could not be placed.
// Picking it up pulls the cursor back to 72 - 10 = 62, which is screen column 66.
TEST(EditorTest, PickingUpNearTheRightEdgeMovesTheCursorLeft) {
  // The two longer entries reach the same commands through the manipulate menu: its bar starts on
  // Edit, so one Down selects Copy and two select Move.
  for (const char* how : {"c", "m", "<Enter><Down><Enter>", "<Enter><Down><Down><Enter>"}) {
    Session s;
    s.add(FIELD_DATABASE, 65, 3, 10, "city");  // reaches past the width of 72
    s.sheet.cursor_line = 3;
    s.sheet.cursor_column = 70;
    s.edit(std::string(how) + "<Snap><Esc>");
    EXPECT_EQ(s.sheet.cursor_column, 62) << how;
    EXPECT_EQ(s.term.snapshot(0).cursor_column, 66) << how;
    EXPECT_EQ(s.term.snapshot(0).text({23, 23, 15, 64}),
              "  Floating: [Arrow keys]=navigate, [ENTER]=place  |\n")
        << how;
    // The floating field is drawn at the cursor.
    EXPECT_EQ(s.term.snapshot(0).text({5, 5, 66, 75}), "city      |\n") << how;
  }
}

TEST(EditorTest, CopyAndMovePlaceTheFieldAtTheCursor) {
  Session s;
  s.add(FIELD_LITERAL, 2, 1, 5, "Total");
  s.sheet.cursor_line = 1;
  s.sheet.cursor_column = 3;
  // The cursor need not be on a field's first cell: at column 3 it picks up the field that starts
  // at 2. The field then takes the cursor's column, so the copy lands at 3 and the moved original,
  // one step further right, at 4.
  s.edit("c<Down><Down><Enter><Up><Up>m<Down><Right><Enter><Snap>");
  EXPECT_EQ(s.fields_of(3), (std::vector<std::string>{"3:5:Total"}));
  EXPECT_EQ(s.fields_of(1), (std::vector<std::string>{}));
  EXPECT_EQ(s.fields_of(2), (std::vector<std::string>{"4:5:Total"}));
  EXPECT_EQ(s.term.snapshot(0).text({3, 5, 4, 12}), "         |\n"
                                                    "    Total|\n"
                                                    "   Total |\n");
}

// A refused Enter must leave the field floating, so that the user can go on to a free place. The
// mover starts at 0 after Home and ends at 4, well before the fixed field at 10, so the second
// Enter succeeds.
TEST(EditorTest, PlacingOverAnotherFieldIsRefused) {
  Session s;
  s.add(FIELD_LITERAL, 10, 0, 5, "fixed");
  s.add(FIELD_LITERAL, 0, 1, 5, "mover");
  s.sheet.cursor_line = 1;
  // Columns 7 to 11 would overlap 10 to 14; the message shows until the next key.
  s.edit("m<Up>" + repeat("<Right>", 7) + "<Enter><Snap><Home><Snap><Enter>");
  const ScreenGrid& refused = s.term.snapshot(0);
  EXPECT_EQ(refused.text({21, 21, 27, 52}), ">>> Overlapping fields <<<|\n");
  EXPECT_EQ(refused.attrs({21, 21, 26, 53}, LEGEND), "." + std::string(26, 'A') + ".|\n");
  EXPECT_EQ(refused.text({2, 2, 11, 18}), "moverxed|\n");  // still floating, drawn over it
  const ScreenGrid& after = s.term.snapshot(1);
  EXPECT_EQ(after.text({21, 21, 4, 20}), "C:1 L:1 T:0 O:0 *|\n");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"0:5:mover", "10:5:fixed"}));
  EXPECT_EQ(s.sheet.floating, nullptr);
}

// Escape discards the floating field and doesn't return it to its old place. After a move nothing
// is left on either line and the pool is empty; after a copy the original stays and the pool is
// back at its earlier use.
TEST(EditorTest, EscapeDropsAFloatingField) {
  Session moved;
  moved.add(FIELD_LITERAL, 0, 0, 5, "hello");
  moved.edit("m<Down><Esc>");
  EXPECT_TRUE(moved.fields_of(0).empty());
  EXPECT_TRUE(moved.fields_of(1).empty());
  EXPECT_EQ(moved.sheet.pool_used(), 0u);

  Session copied;
  copied.add(FIELD_LITERAL, 0, 0, 5, "hello");
  std::size_t used = copied.sheet.pool_used();
  copied.edit("c<Down><Esc>");
  EXPECT_EQ(copied.fields_of(0), (std::vector<std::string>{"0:5:hello"}));
  EXPECT_TRUE(copied.fields_of(1).empty());
  EXPECT_EQ(copied.sheet.pool_used(), used);
}

TEST(EditorTest, UpperCaseAndKeysWithoutAFieldDoNothing) {
  Session s;
  s.add(FIELD_LITERAL, 0, 0, 5, "hello");
  s.sheet.modified = false;
  // The field covers columns 0 to 4, so five steps right end on the first cell after it, where
  // "c", "m" and Ctrl-D find nothing to act on.
  s.edit("CMx<Right><Right><Right><Right><Right>cm<C-d>");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"0:5:hello"}));
  EXPECT_FALSE(s.sheet.modified);
  EXPECT_EQ(s.term.keys_left(), 1u);  // no question when quitting: the "y" is left
}

TEST(EditorTest, CtrlDDeletesTheFieldUnderTheCursor) {
  Session s;
  s.add(FIELD_LITERAL, 3, 0, 5, "hello");
  // add() leaves the sheet modified, so the flag is cleared to make sure that the question on
  // quitting comes from the deletion alone.
  s.sheet.modified = false;
  s.sheet.cursor_column = 5;
  s.edit("<Snap><C-d><Snap>");
  EXPECT_EQ(s.term.snapshot(0).text({2, 2, 4, 12}), "   hello |\n");
  EXPECT_EQ(s.term.snapshot(1).text({2, 2, 4, 12}), "         |\n");
  EXPECT_EQ(s.term.snapshot(1).text({21, 21, 4, 20}), "C:6 L:1 T:0 O:0 *|\n");
  EXPECT_TRUE(s.fields_of(0).empty());
  EXPECT_EQ(s.term.keys_left(), 0u);  // the deletion made the question come
}

TEST(EditorTest, QuittingAsksOnlyWhenTheSheetIsModified) {
  Session clean;
  clean.edit("");
  // Each run ends with the keys that quit, the last a "y" for the question about lost changes. An
  // unmodified sheet asks nothing, so that "y" stays unread; a count of 0 means that the question
  // came.
  EXPECT_EQ(clean.term.keys_left(), 1u);

  // Both refusals lead back to the editor, and each new attempt needs its own Escape and "q". The
  // run's closing keys make the third attempt, whose "y" ends the loop.
  Session changed;
  changed.add(FIELD_LITERAL, 0, 0, 2, "ab");
  // "n" and Escape keep the changes and return to the editor.
  changed.edit("<Esc>q<Snap>n<Esc>q<Esc>");
  EXPECT_EQ(changed.term.keys_left(), 0u);
  const ScreenGrid& question = changed.term.snapshot(0);
  EXPECT_EQ(question.text({23, 23, 19, 60}), "  About to abandon changes to this sheet  |\n");
  EXPECT_EQ(question.text({9, 12, 32, 51}), "                    |\n"
                                            "  [Y] lose changes  |\n"
                                            "  [N] keep changes  |\n"
                                            "                    |\n");
}

// The proof is again the unread key count: 0 means that the closing "y" was taken by the question,
// although both sheets hold the same fields as before.
TEST(EditorTest, EnterCountsAsAChangeEvenWhenTheDialogIsCancelled) {
  Session empty_cell;
  empty_cell.edit("<Enter><Esc>");  // the type menu, cancelled
  EXPECT_TRUE(empty_cell.fields_of(0).empty());
  EXPECT_EQ(empty_cell.term.keys_left(), 0u);

  Session on_field;
  on_field.add(FIELD_LITERAL, 0, 0, 5, "hello");
  on_field.sheet.modified = false;
  on_field.edit("<Enter><Esc>");  // the manipulate menu, cancelled
  EXPECT_EQ(on_field.fields_of(0), (std::vector<std::string>{"0:5:hello"}));
  EXPECT_EQ(on_field.term.keys_left(), 0u);
}

// The first case has room, so the menu's corner lies on the field's own screen cell, 5 + 4 = 9 and
// 3 + 2 = 5. The other two would pass the sheet's right edge or the bottom rows and are shifted.
TEST(EditorTest, ManipulateMenuOpensBesideTheField) {
  const struct {
    int column, line;
    int box_column, box_row;
  } cases[] = {
      {5, 3, 9, 5},
      {60, 0, 55, 2},    // 60 + 21 reaches the width 72: 72 - 21 = 51, plus the indent
      {10, 17, 14, 14},  // the last window row: 21 - 9 = 12, plus the sheet's top row
  };
  for (const auto& c : cases) {
    Session s;
    s.add(FIELD_LITERAL, c.column, c.line, 3, "abc");
    s.sheet.cursor_column = static_cast<std::int16_t>(c.column);
    s.sheet.cursor_line = static_cast<std::int16_t>(c.line);
    s.edit("<Enter><Snap><Esc>");
    const ScreenGrid& shot = s.term.snapshot(0);
    EXPECT_EQ(shot.text({c.box_row, c.box_row + 6, c.box_column, c.box_column + 20}),
              "                     |\n"
              "  Edit field    [E]  |\n"
              "  Copy field    [C]  |\n"
              "  Move field    [M]  |\n"
              "  Delete field  [D]  |\n"
              "  Format field  [F]  |\n"
              "                     |\n")
        << "field at " << c.column << "," << c.line << "\n"
        << shot.dump();
    EXPECT_EQ(shot.text({23, 23, 20, 59}), "   Manipulate field at cursor position  |\n");
  }
}

TEST(EditorTest, DeleteFromTheManipulateMenu) {
  Session s;
  s.add(FIELD_LITERAL, 5, 3, 3, "abc");
  s.sheet.cursor_column = 6;
  s.sheet.cursor_line = 3;
  s.edit("<Enter>d<Snap>");
  EXPECT_TRUE(s.fields_of(3).empty());
  // The rows under the menu show the sheet again.
  EXPECT_EQ(s.term.snapshot(0).text({5, 10, 4, 30}), std::string(5, ' ') + std::string(22, ' ') + "|\n" +
                                                          repeat(std::string(27, ' ') + "|\n", 5));
}

// The keys go in directly and not through edit(), since the sequence contains its own quit. A
// colon opens the menu just as Escape does. The capital "L" near the end runs nothing and leaves
// the menu open, so one Escape closes it and the next opens it again for "q".
TEST(EditorTest, MainMenuRunsTheChosenCommand) {
  Session s;
  s.term.push_keys("<Esc><Snap>l<Esc>s:p<Esc>u<Esc>e<Esc>n<Esc>r<Esc>o<Esc><Down><Enter><Esc>L<Esc><Esc>q");
  s.editor.run_editor();
  EXPECT_EQ(s.commands_run,
            (std::vector<std::string>{"load", "save", "print", "setup", "erase", "new", "remove", "layout", "save"}));
  EXPECT_EQ(s.term.keys_left(), 0u);
  const ScreenGrid& menu = s.term.snapshot(0);
  EXPECT_EQ(menu.text({6, 16, 30, 52}), "                       |\n"
                                        "  Load sheet      [L]  |\n"
                                        "  Save sheet      [S]  |\n"
                                        "  Print report    [P]  |\n"
                                        "  Setup sheet     [U]  |\n"
                                        "  Erase fields    [E]  |\n"
                                        "  New sheet       [N]  |\n"
                                        "  Remove sheet    [R]  |\n"
                                        "  Report layout   [O]  |\n"
                                        "  Quit to Mivo    [Q]  |\n"
                                        "                       |\n");
  EXPECT_EQ(menu.attrs({7, 8, 30, 52}, {{0x3F, 'm'}, {0x6F, 'B'}}), "mmBBBBBBBBBBBBBBBBBBBmm|\n"
                                                                   "mmmmmmmmmmmmmmmmmmmmmmm|\n");
  EXPECT_EQ(menu.text({23, 23, 26, 53}), "  Main menu: manage sheets  |\n");
}

TEST(EditorTest, MainMenuInZoomModeStartsOnTheFirstWindowRow) {
  Session s;
  s.zoom();
  s.edit("<Esc><Snap><Esc>");
  const ScreenGrid& menu = s.term.snapshot(0);
  EXPECT_EQ(menu.text({2, 3, 22, 44}), "                       |\n"
                                       "  Load sheet      [L]  |\n");
  EXPECT_EQ(menu.text({16, 16, 19, 44}), " Main menu: manage sheets |\n");
}

// The sheet covers screen columns 4 to 23 and the menu starts at 30, wholly outside it. Redrawing
// only the sheet's cells would leave the menu standing, so text and colours are checked out to
// column 79.
TEST(EditorTest, APopUpWiderThanTheSheetLeavesNothingBehind) {
  Session s;
  s.sheet.settings.width = 20;
  s.edit("<Esc><Snap><Esc><Snap>");
  EXPECT_EQ(s.term.snapshot(0).text({7, 7, 30, 52}), "  Load sheet      [L]  |\n");
  const ScreenGrid& after = s.term.snapshot(1);
  for (int row = 6; row <= 15; ++row) {
    EXPECT_EQ(after.text({row, row, 24, 79}), std::string(56, ' ') + "|\n") << "row " << row;
    EXPECT_EQ(after.attrs({row, row, 0, 79}, LEGEND), "...." + std::string(20, 's') + std::string(56, '.') + "|\n")
        << "row " << row;
  }
}

// With this colour setting the sheet has a bar on each side, at columns 3 and 24 around its 20
// cells. The menu opens and closes over some of the rows, and those must match the rows it never
// touched.
TEST(EditorTest, RepaintedRowsKeepTheirEdgeBars) {
  Session s;
  s.settings.assign("color-browsetext", "light-grey/blue");
  s.sheet.settings.width = 20;
  s.edit("<Esc><Esc><Snap>");
  for (int row = 2; row <= 19; ++row) {
    EXPECT_EQ(s.term.snapshot(0).text({row, row, 0, 30}), "   |" + std::string(20, ' ') + "|      |\n") << row;
  }
}

TEST(EditorTest, CtrlLRedrawsTheWholeScreen) {
  Session s;
  s.add(FIELD_LITERAL, 0, 0, 2, "ab");
  s.term.set_attribute(0x07);
  s.edit("<Snap>");
  // The stray text is written between two runs of the same editor, at the start of screen row 2,
  // so it covers the field as well as the blank cells beside it.
  s.term.move(0, 2);
  s.term.put_text("garbage garbage");
  s.term.push_keys("<C-l><Snap><Esc>qy");
  s.editor.run_editor();
  EXPECT_EQ(s.term.snapshot(1).text({2, 2, 0, 10}), "    ab     |\n");
}

}  // namespace
}  // namespace mivo
