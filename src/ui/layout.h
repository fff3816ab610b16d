// The screen layout: the rows of the program's areas, where a cell of the
// sheet shows, and where pop-up windows open.
//
// Screen cells are counted from the terminal's top-left corner. The sheet
// window starts at screen row SHEET_TOP_ROW: its window row r is screen row
// r + SHEET_TOP_ROW and shows sheet line top_line + r. A sheet cell (column,
// line) shows at screen column column + indent - left_column. Pop-ups over the
// window are placed by a screen column and the window row of their top.
#pragma once

#include <algorithm>
#include <string>

#include "platform/terminal.h"

namespace mivo {

// The area the program lays out: 80x25, or 64x18 in zoom mode, from the
// top-left corner of the terminal; fewer lines on a terminal that lacks them.
struct Geometry {
  int columns = 80;
  int lines = 25;

  static constexpr int HEAD_ROW = 1;       // the sheet's name, above the window
  static constexpr int SHEET_TOP_ROW = 2;  // the first row of the sheet window
  // The head row shows the sheet's name, between blanks, from this many
  // columns right of the sheet's indent.
  static constexpr int NAME_FROM_INDENT = 4;

  static Geometry for_zoom(bool zoom) { return zoom ? Geometry{64, 18} : Geometry{80, 25}; }
  // The row of the status line and of the message line.
  int status_row() const { return lines - 4; }
  int hint_row() const { return lines - 2; }
  // Rows of the sheet window.
  int window_rows() const { return lines - 7; }
  // What a page key moves: the window less one line, which stays in view.
  int page_lines() const { return window_rows() - 1; }
  // The first window row of a pop-up of n rows centred in the window; on a
  // window too low for it, the window's first row.
  int centred_row(int n) const { return std::max(window_rows() / 2 - n / 2, 0); }

  static constexpr int screen_row(int window_row) { return window_row + SHEET_TOP_ROW; }
  // Fewer lines than the zoom layout's, for a low terminal: pop-ups may
  // reach below the window, over the status and hint lines.
  bool lowered() const { return lines < for_zoom(true).lines; }

  bool operator==(const Geometry&) const = default;
};

// The fewest lines laid out: two rows of sheet window, so that a page key
// still moves the cursor.
constexpr int LINES_MIN = 9;

// The layout for a terminal of some size, and what the message line is to
// say about it.
struct LayoutFit {
  Geometry geometry;
  std::string note;  // empty when the layout asked for fits the terminal
};

// The layout asked for (zoom or not) where the terminal has room for it.
// Below 80x25 the zoom layout, which such a terminal may still hold; where it
// lacks even the zoom layout's rows, as many lines as it has (no fewer than
// LINES_MIN), so that the status, message and hint lines stay on rows that
// exist and the sheet window has fewer rows; columns it lacks are cut.
LayoutFit fit_layout(bool zoom, TerminalSize size);

// What decides where a sheet cell shows: the sheet's indent and how far the
// window is scrolled.
struct WindowScroll {
  int indent = 0;
  int left_column = 0;
  int top_line = 0;

  int screen_column(int sheet_column) const { return sheet_column + indent - left_column; }
  int window_row(int line) const { return line - top_line; }
  int line_at(int window_row) const { return top_line + window_row; }
  int screen_row(int line) const { return Geometry::screen_row(window_row(line)); }
};

// The start of a span of `size` cells moved, if it has to be, so that the
// span lies inside 0 to limit - 1; a span larger than the area starts at 0.
inline int keep_inside(int start, int size, int limit) { return std::max(0, std::min(start, limit - size)); }

// Where a pop-up over the sheet window opens: the screen column of its left
// edge and the window row of its top.
struct PopupPlace {
  int column = 0;
  int window_row = 0;
};

// A pop-up centred in the window: `rows` rows, its left edge `left_of_centre`
// columns left of the middle of the layout.
inline PopupPlace centred_popup(const Geometry& g, int left_of_centre, int rows) {
  return {g.columns / 2 - left_of_centre, g.centred_row(rows)};
}

// How a menu beside a field keeps clear of the edges. With x the field's
// column (0 when negative): when x + box_width reaches the sheet's width, x
// becomes width - box_width; then when x + screen_room passes the layout's
// columns, x becomes columns - screen_back. With y the field's window row (0
// when negative): when y reaches status_row - rows_kept, y becomes one row
// less than that. The box opens at screen column x + indent, kept on the
// terminal, and window row y.
struct BesideField {
  int box_width;
  int screen_room;
  int screen_back;
  int rows_kept;
};

// The numbers are the program's fixed placement of its three field menus,
// not worked out from their boxes: the manipulate menu, 21 by 6 cells, and
// the field type and flags menus, 23 by 4 and 23 by 6.
constexpr BesideField MANIPULATE_MENU_PLACE{21, 25, 25, 8};
constexpr BesideField FIELD_TYPE_MENU_PLACE{23, 23, 27, 6};
constexpr BesideField FIELD_FLAGS_MENU_PLACE{23, 23, 27, 8};

inline PopupPlace beside_field(const Geometry& g, const BesideField& rule, const WindowScroll& scroll,
                               int sheet_width, int field_column, int field_line) {
  int x = std::max(field_column, 0);
  if (x + rule.box_width >= sheet_width) x = sheet_width - rule.box_width;
  if (x + rule.screen_room > g.columns) x = g.columns - rule.screen_back;
  int y = std::max(scroll.window_row(field_line), 0);
  if (y >= g.status_row() - rule.rows_kept) y = std::max(g.status_row() - rule.rows_kept - 1, 0);
  return {keep_inside(x + scroll.indent, rule.box_width, Terminal::COLUMNS), y};
}

}  // namespace mivo
