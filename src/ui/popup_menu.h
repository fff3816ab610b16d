// The menus that open over the sheet window: the hint that says what each is
// for, the menu in the program's look, and the window rows it covered
// repainted when it closes.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "ui/help.h"
#include "ui/layout.h"
#include "ui/menu_item.h"
#include "ui/screen.h"

namespace mivo {

// Repaints the sheet window's rows first to end - 1, which a pop-up covered.
using RepaintRows = std::function<void(int first, int end)>;

struct PopupMenu {
  std::string_view hint;
  PopupPlace place;
  int repaint_rows = 0;  // window rows from place.window_row on; 0 leaves the repainting to the caller
  int initial = 0;       // the entry the bar starts on
  const HelpPage* help = nullptr;  // what F1 shows; the menu's keys (MENU_HELP) when none
};

// Shows the hint (only with show-hints on), runs the menu at its place, then
// repaints its rows, never past the window's last row. The menu's result.
int run_popup_menu(Screen& screen, const RepaintRows& repaint, const PopupMenu& menu, std::span<const MenuItem> items);

}  // namespace mivo
