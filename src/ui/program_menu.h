// The program's menus: the menu window in the configured menu colours and frame.
#pragma once

#include <span>

#include "ui/menu.h"
#include "ui/screen.h"

namespace mivo {

// run_menu with menu_colors and the border-chars frame; the chosen index or
// a negative value for no choice.
inline int show_menu(Screen& screen, int column, int row, int initial, std::span<const MenuItem> items) {
  ColorBlock colors = screen.menu_colors();
  BorderChars border = screen.border();
  return run_menu(screen.term(), column, row, initial, &colors, &border, items);
}

}  // namespace mivo
