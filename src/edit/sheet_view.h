// Draws the current sheet: head line, sheet window, edge bars and status line.
#pragma once

#include "sheet/sheet.h"
#include "ui/layout.h"
#include "ui/popup_menu.h"
#include "ui/screen.h"

namespace mivo {

// Where the sheet's cells show now (ui/layout.h).
inline WindowScroll window_scroll(const Sheet& sheet) {
  return {sheet.settings.indent, sheet.left_column, sheet.top_line};
}

// The view keeps no state: it draws what the sheet holds at the time of the call.
class SheetView {
 public:
  SheetView(Screen& screen, const Sheet& sheet) : screen_(screen), sheet_(sheet) {}

  // What pop-ups over the window repaint their rows with: draw_rows.
  RepaintRows repaint() {
    return [this](int first, int end) { draw_rows(first, end); };
  }

  // One field at its sheet position; a field whose first column is scrolled
  // out of view is not drawn at all.
  void draw_field(const SheetField& field);
  // Repaints window row r: the sheet area with the fields of the list, the
  // rest of the row as the frame shows it.
  void draw_row(int window_row, const SheetField* list);
  // draw_row for window rows first to end - 1, each with its sheet line, as
  // far as they are rows of the window.
  void draw_rows(int first, int end);
  // The head line, then every window row.
  void draw_sheet();
  // Clears the screen and draws the edge bars.
  void draw_frame();
  // "C:%D L:%D T:%D O:%D%S" on the status row; the message line is then gone.
  // When the sheet uses sections and the margin has no room for the lines'
  // marks, the cursor line's mark follows after a blank.
  void draw_status_line();
  // True when the margin left of the sheet shows each line's section: once
  // the sheet uses sections (a sheet of body lines alone looks as it always
  // has), and where the indent leaves three columns for the marks.
  bool marks_in_margin() const;

 private:
  void draw_edge_bars(int screen_row);

  Screen& screen_;
  const Sheet& sheet_;
};

}  // namespace mivo
