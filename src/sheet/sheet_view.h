// Draws the current sheet: head line, sheet window, edge bars and status line.
#pragma once

#include "sheet/sheet.h"
#include "ui/screen.h"

namespace mivo {

// A sheet cell (column, line) shows at screen column column + indent -
// left_column and screen row line - top_line + SHEET_TOP_ROW. The view keeps
// no state: it draws what the sheet holds at the time of the call.
class SheetView {
 public:
  SheetView(Screen& screen, const Sheet& sheet) : screen_(screen), sheet_(sheet) {}

  // One field at its sheet position; a field whose first column is scrolled
  // out of view is not drawn at all.
  void draw_field(const SheetField& field);
  // Repaints window row r: the sheet area with the fields of the list, the
  // rest of the row as the frame shows it.
  void draw_row(int window_row, const SheetField* list);
  // draw_row for window rows first to end - 1, each with its sheet line.
  void draw_rows(int first, int end);
  // The head line, then every window row.
  void draw_sheet();
  // Clears the screen and draws the edge bars.
  void draw_frame();
  // "C:%D L:%D T:%D O:%D%S" on the status row; the message line is then gone.
  void draw_status_line();

 private:
  void draw_edge_bars(int screen_row);
  int screen_column(int sheet_column) const {
    return sheet_column + sheet_.settings.indent - sheet_.left_column;
  }

  Screen& screen_;
  const Sheet& sheet_;
};

}  // namespace mivo
