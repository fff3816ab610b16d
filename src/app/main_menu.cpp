// The main menu's entries and placement.
#include "app/main_menu.h"

#include <array>

#include "ui/menu.h"
#include "ui/popup_menu.h"

namespace mivo {
namespace {

// Shows the main menu and turns the chosen entry's index into a call of the matching callback. The
// constructor joins the general menu keys and this menu's entry lines into one help page, which
// run() hands to the pop-up. The order of ITEMS, the switch in run() and QUIT depend on each
// other: Quit is the ninth entry, so its index is 8.
constexpr int QUIT = 8;
// Its place, 10 columns left of the centre and centred as a pop-up of its
// 11 rows, and the 13 window rows repainted after it are the program's own.
constexpr int LEFT_OF_CENTRE = 10;
constexpr int ROWS = 11;
constexpr int REPAINTED_ROWS = 13;
// The position here, not the letter, selects the command: 'p' stands at index 2, and case 2 prints
// the report. Moving an entry means renumbering the switch.
const std::array<MenuItem, 9> ITEMS{{
    {'l', "Load sheet      [L]"},
    {'s', "Save sheet      [S]"},
    {'p', "Print report    [P]"},
    {'u', "Setup sheet     [U]"},
    {'e', "Erase fields    [E]"},
    {'n', "New sheet       [N]"},
    {'r', "Remove sheet    [R]"},
    {'o', "Report layout   [O]"},
    {'q', "Quit to Mivo    [Q]"},
}};

constexpr std::string_view ENTRIES_HELP[] = {
    "Load sheet\tedit another sheet of this database",
    "Save sheet\tstore this sheet in the sheets file",
    "Print report\tthe tagged records through this sheet",
    "Setup sheet\tindent, width, spacing, page size, repeat",
    "Erase fields\tclear the sheet",
    "New sheet\ta new sheet, empty or a copy of this one",
    "Remove sheet\tdrop another sheet from the sheets file",
    "Report layout\tsections, groups, date and time, labels",
    "Quit to Mivo\tleave the program",
};

// Calling an empty std::function throws, so an entry with no command set does nothing instead.
void run_command(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace

const std::span<const std::string_view> MAIN_MENU_HELP{ENTRIES_HELP};

// In the initialiser, std::move(commands) names the parameter, which hides the member. help_ is
// filled last, once help_lines_ is complete.
MainMenu::MainMenu(Screen& screen, RepaintRows repaint, MainMenuCommands commands)
    : commands(std::move(commands)), screen_(screen), repaint_(std::move(repaint)) {
  help_lines_.assign(MENU_HELP.lines.begin(), MENU_HELP.lines.end());
  help_lines_.push_back("");
  help_lines_.insert(help_lines_.end(), std::begin(ENTRIES_HELP), std::end(ENTRIES_HELP));
  help_ = {"Help: main menu", help_lines_};
}

bool MainMenu::run() {
  const PopupMenu menu{"Main menu: manage sheets", centred_popup(screen_.geometry(), LEFT_OF_CENTRE, ROWS),
                       REPAINTED_ROWS, 0, &help_};
  int choice = run_popup_menu(screen_, repaint_, menu, ITEMS);
  switch (choice) {
    case 0: run_command(commands.load_sheet); break;
    case 1: run_command(commands.save_sheet); break;
    case 2: run_command(commands.print_report); break;
    case 3: run_command(commands.setup_sheet); break;
    case 4: run_command(commands.erase_fields); break;
    case 5: run_command(commands.new_sheet); break;
    case 6: run_command(commands.remove_sheet); break;
    case 7: run_command(commands.report_layout); break;
    // Takes Quit, which has no callback, and a negative choice, which means nothing was picked;
    // only Quit then returns true.
    default: break;
  }
  return choice == QUIT;
}

}  // namespace mivo
