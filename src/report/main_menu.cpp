// The main menu's entries and placement.
#include "report/main_menu.h"

#include <algorithm>
#include <array>

#include "store/questions.h"
#include "ui/program_menu.h"

namespace mivo {
namespace {

// Shows the menu over the sheet, redraws the sheet rows from the menu's top down, then runs the
// command of the entry chosen. An entry's place in ITEMS ties it to its command: the cases in
// run() and QUIT count from 0 in that order, so moving an entry means changing them too.
constexpr int QUIT = 7;
const std::array<MenuItem, 8> ITEMS{{
    {'l', "Load sheet      [L]"},
    {'s', "Save sheet      [S]"},
    {'p', "Print report    [P]"},
    {'u', "Setup sheet     [U]"},
    {'e', "Erase fields    [E]"},
    {'n', "New sheet       [N]"},
    {'r', "Remove sheet    [R]"},
    {'q', "Quit to Mivo    [Q]"},
}};

// Calling an empty std::function would throw, so an entry given no command does nothing.
void run_command(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace

bool MainMenu::run() {
  const Geometry& g = screen_.geometry();
  screen_.show_hint("Main menu: manage sheets");
  int top = centred_row(g, 10);
  int choice = show_menu(screen_, g.columns / 2 - 10, top + Geometry::SHEET_TOP_ROW, 0, ITEMS);
  view_.draw_rows(top, std::min(top + 12, g.window_rows()));
  switch (choice) {
    case 0: run_command(commands_.load_sheet); break;
    case 1: run_command(commands_.save_sheet); break;
    case 2: run_command(commands_.print_report); break;
    case 3: run_command(commands_.setup_sheet); break;
    case 4: run_command(commands_.erase_fields); break;
    case 5: run_command(commands_.new_sheet); break;
    case 6: run_command(commands_.remove_sheet); break;
    default: break;
  }
  return choice == QUIT;
}

}  // namespace mivo
