// Running a pop-up menu over the sheet window.
#include "ui/popup_menu.h"

#include <algorithm>

#include "ui/menu.h"

namespace mivo {

// Runs the menu at a screen row converted from the window row, then repaints by window rows,
// whether or not an entry was chosen.
int run_popup_menu(Screen& screen, const RepaintRows& repaint, const PopupMenu& menu, std::span<const MenuItem> items) {
  screen.show_hint(menu.hint);
  const Place at{menu.place.column, Geometry::screen_row(menu.place.window_row)};
  MenuLook look = screen.menu_look();
  look.help.page = menu.help;
  const int choice = run_menu(screen.term(), at, items, look, menu.initial);
  if (menu.repaint_rows > 0) {
    const int first = menu.place.window_row;
    // From row 5, 4 rows end at 9, or at 7 in a 7-row window.
    repaint(first, std::min(first + menu.repaint_rows, screen.geometry().window_rows()));
  }
  return choice;
}

}  // namespace mivo
