// The program's menus: the menu window in the configured menu colours and frame.
#pragma once

#include <span>

#include "ui/menu.h"
#include "ui/screen.h"

namespace mivo {

// run_menu with menu_colors and the border-chars frame; the chosen index or
// a negative value for no choice.
inline int show_menu(Screen& screen, int column, int row, int initial, std::span<const MenuItem> items) {
  return run_menu(screen.term(), {column, row}, items, screen.menu_look(), initial);
}

}  // namespace mivo
