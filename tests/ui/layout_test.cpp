// Tests for the screen layout: the rows of each area, where sheet cells show and where pop-ups open.
#include "ui/layout.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// The normal layout needs the full 80 by 25, and one column or one row less gives the zoom layout
// of 64 by 18. Below 18 rows the window gives up rows, down to LINES_MIN lines, while the columns
// stay 64 and the note names those cut. The rows it counts are the lines less 7: 15 lines leave 8
// and 12 leave 5.
TEST(LayoutTest, TheLayoutFitsTheTerminalAndSaysWhatItCut) {
  const struct {
    bool zoom;
    TerminalSize size;
    int columns, lines;
    // Empty when the layout asked for fits whole, also on a larger terminal such as 100x30. Once
    // rows are lost, the note gives the rows left and no longer mentions the zoom layout.
    const char* note;
  } cases[] = {
      {false, {80, 25}, 80, 25, ""},
      {false, {100, 30}, 80, 25, ""},
      {true, {80, 25}, 64, 18, ""},
      {true, {64, 18}, 64, 18, ""},
      {false, {79, 25}, 64, 18, "Terminal 79x25 is below 80x25: zoom layout used"},
      {false, {80, 24}, 64, 18, "Terminal 80x24 is below 80x25: zoom layout used"},
      {false, {70, 20}, 64, 18, "Terminal 70x20 is below 80x25: zoom layout used"},
      {false, {64, 18}, 64, 18, "Terminal 64x18 is below 80x25: zoom layout used"},
      {false, {70, 15}, 64, 15, "Terminal 70x15: 8 rows"},
      {true, {64, 15}, 64, 15, "Terminal 64x15: 8 rows"},
      {true, {50, 18}, 64, 18, "Terminal 50x18: columns 51-64 cut"},
      {false, {50, 12}, 64, 12, "Terminal 50x12: 5 rows, columns 51-64 cut"},
      {false, {20, 4}, 64, LINES_MIN, "Terminal 20x4: 2 rows, columns 21-64 cut"},
  };
  for (const auto& c : cases) {
    const LayoutFit fit = fit_layout(c.zoom, c.size);
    const std::string what = std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows) + " zoom " +
                             std::to_string(c.zoom);
    EXPECT_EQ(fit.geometry.columns, c.columns) << what;
    EXPECT_EQ(fit.geometry.lines, c.lines) << what;
    EXPECT_EQ(fit.note, c.note) << what;
    // The message and hint lines are rows the terminal has, where it has that many.
    if (c.size.rows >= LINES_MIN) {
      EXPECT_LT(fit.geometry.hint_row(), c.size.rows) << what;
    }
  }
}

TEST(LayoutTest, PopUpsOfALowWindowOpenAtItsTop) {
  Geometry low{64, 12};
  EXPECT_EQ(low.centred_row(10), 0);
  EXPECT_EQ(low.centred_row(4), 0);
  EXPECT_TRUE(low.lowered());
  EXPECT_FALSE(Geometry::for_zoom(true).lowered());
  // A menu beside a field keeps its top inside the window.
  EXPECT_EQ(beside_field(low, MANIPULATE_MENU_PLACE, {4, 0, 0}, 72, 0, 4).window_row, 0);
}

// Everything is counted from the number of lines: the status row is lines less 4, the hint row
// lines less 2, and a page is one line shorter than the window. With 25 lines that gives 21, 23,
// 18 window rows and 17 lines a page.
TEST(LayoutTest, TheAreasOfBothLayouts) {
  const struct {
    bool zoom;
    int status_row, hint_row, window_rows, page_lines;
    // The values fit half the window less half the pop-up, each half rounded down. For 11 rows in
    // a window of 18 that is 9 - 5 = 4, where halving the difference of 7 would give 3.
    int centred_4, centred_10, centred_11;
  } cases[] = {
      {false, 21, 23, 18, 17, 7, 4, 4},
      {true, 14, 16, 11, 10, 3, 0, 0},
  };
  for (const auto& c : cases) {
    const Geometry g = Geometry::for_zoom(c.zoom);
    EXPECT_EQ(g.status_row(), c.status_row) << "zoom " << c.zoom;
    EXPECT_EQ(g.hint_row(), c.hint_row) << "zoom " << c.zoom;
    EXPECT_EQ(g.window_rows(), c.window_rows) << "zoom " << c.zoom;
    EXPECT_EQ(g.page_lines(), c.page_lines) << "zoom " << c.zoom;
    EXPECT_EQ(g.centred_row(4), c.centred_4) << "zoom " << c.zoom;
    EXPECT_EQ(g.centred_row(10), c.centred_10) << "zoom " << c.zoom;
    EXPECT_EQ(g.centred_row(11), c.centred_11) << "zoom " << c.zoom;
    // The window ends one blank row above the status line.
    EXPECT_EQ(Geometry::screen_row(g.window_rows() - 1), c.status_row - 2) << "zoom " << c.zoom;
  }
  // The heading row lies directly above the window, whose row 0 is screen row 2.
  EXPECT_EQ(Geometry::HEAD_ROW + 1, Geometry::screen_row(0));
}

TEST(LayoutTest, ASheetCellShowsShiftedByTheIndentAndTheScroll) {
  const struct {
    WindowScroll scroll;
    int column, line;
    int screen_column, screen_row;
  } cases[] = {
      {{4, 0, 0}, 0, 0, 4, 2},
      {{4, 0, 0}, 10, 3, 14, 5},
      {{0, 20, 5}, 25, 9, 5, 6},
      {{-3, 0, 0}, 1, 0, -2, 2},  // a negative indent puts the first columns left of the screen
      {{4, 10, 42}, 72, 59, 66, 19},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.scroll.screen_column(c.column), c.screen_column) << c.column << "," << c.line;
    EXPECT_EQ(c.scroll.screen_row(c.line), c.screen_row) << c.column << "," << c.line;
    // And back: the window row of the line shows that very line.
    EXPECT_EQ(c.scroll.line_at(c.scroll.window_row(c.line)), c.line) << c.column << "," << c.line;
  }
}

TEST(LayoutTest, CentredPopUpsOpenAtTheirFixedPlaces) {
  const struct {
    bool zoom;
    // Columns from the middle of the layout back to the left edge of the box: 40 - 10 = 30 in the
    // normal layout, 32 - 10 = 22 in the zoom layout.
    int left_of_centre, rows;
    int column, screen_row;
  } cases[] = {
      {false, 10, 10, 30, 6},  // the main menu
      {true, 10, 10, 22, 2},
      {false, 9, 4, 31, 9},  // the report disposition
      {true, 9, 4, 23, 5},
      {false, 8, 4, 32, 9},  // the yes/no window
      {false, 18, 11, 22, 6},  // the Sheet Setup form
      {true, 18, 11, 14, 2},
  };
  for (const auto& c : cases) {
    const PopupPlace at = centred_popup(Geometry::for_zoom(c.zoom), c.left_of_centre, c.rows);
    EXPECT_EQ(at.column, c.column) << c.left_of_centre << " zoom " << c.zoom;
    EXPECT_EQ(Geometry::screen_row(at.window_row), c.screen_row) << c.left_of_centre << " zoom " << c.zoom;
  }
}

TEST(LayoutTest, MenusBesideAFieldKeepClearOfTheEdges) {
  const WindowScroll plain{4, 0, 0};
  const struct {
    const char* what;
    const BesideField* rule;
    bool zoom;
    WindowScroll scroll;
    // The sheet's width, then the field's place in sheet coordinates, before indent and scroll are
    // applied.
    int width, column, line;
    int box_column, window_row;
  } cases[] = {
      {"manipulate beside its field", &MANIPULATE_MENU_PLACE, false, plain, 72, 5, 3, 9, 3},
      {"manipulate kept from the sheet's edge", &MANIPULATE_MENU_PLACE, false, plain, 72, 60, 0, 55, 0},
      {"manipulate above the status line", &MANIPULATE_MENU_PLACE, false, plain, 72, 10, 17, 14, 12},
      {"a field left of the sheet", &MANIPULATE_MENU_PLACE, false, plain, 72, -5, 0, 4, 0},
      {"type menu kept from the sheet's edge", &FIELD_TYPE_MENU_PLACE, false, plain, 72, 60, 0, 53, 0},
      {"type menu above the status line", &FIELD_TYPE_MENU_PLACE, false, plain, 72, 0, 17, 4, 14},
      {"flags menu above the status line", &FIELD_FLAGS_MENU_PLACE, false, plain, 72, 0, 17, 4, 12},
      {"a wide sheet: kept from the screen's edge", &FIELD_TYPE_MENU_PLACE, false, plain, 200, 70, 0, 57, 0},
      {"zoom mode: kept from the narrower layout", &MANIPULATE_MENU_PLACE, true, plain, 200, 50, 0, 43, 0},
      {"zoom mode: above its status line", &FIELD_FLAGS_MENU_PLACE, true, plain, 72, 0, 10, 4, 5},
      {"the window scrolled down", &MANIPULATE_MENU_PLACE, false, {4, 0, 10}, 72, 5, 13, 9, 3},
      {"a large indent: kept on the terminal", &MANIPULATE_MENU_PLACE, false, {70, 0, 0}, 72, 5, 0, 59, 0},
      {"a negative indent: kept on the terminal", &FIELD_TYPE_MENU_PLACE, false, {-30, 0, 0}, 72, 5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const PopupPlace at =
        beside_field(Geometry::for_zoom(c.zoom), *c.rule, c.scroll, c.width, c.column, c.line);
    EXPECT_EQ(at.column, c.box_column) << c.what;
    EXPECT_EQ(at.window_row, c.window_row) << c.what;
  }
}

// The arguments are start, length and area. A span of 21 in 80 may start at 59 at the latest. When
// both ends cannot fit, the start wins: 80 - 90 is negative, so the result is 0.
TEST(LayoutTest, KeepInsideMovesASpanOnlyWhenItLeavesTheArea) {
  EXPECT_EQ(keep_inside(10, 21, 80), 10);
  EXPECT_EQ(keep_inside(59, 21, 80), 59);
  EXPECT_EQ(keep_inside(60, 21, 80), 59);
  EXPECT_EQ(keep_inside(-4, 21, 80), 0);
  EXPECT_EQ(keep_inside(5, 90, 80), 0);  // larger than the area
}

}  // namespace
}  // namespace mivo
