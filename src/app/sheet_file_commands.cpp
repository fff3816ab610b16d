// Loading, storing, naming and removing sheets from the main menu.
#include "app/sheet_file_commands.h"

#include <algorithm>
#include <string>

#include "platform/keys.h"
#include "ui/layout.h"
#include "ui/name_menu.h"
#include "ui/popup_menu.h"
#include "ui/prompt.h"
#include "ui/yes_no.h"

namespace mivo {
namespace {

constexpr int NAME_WIDTH = 30;
constexpr int NAME_CAPACITY = 31;  // at most 30 bytes

bool has_control_character(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
  });
}

}  // namespace

void SheetFileCommands::load_sheet() {
  if (list_.count() == 0) {
    screen_.show_message("No sheets defined for this database");
    return;
  }
  if (!confirm_abandon(screen_, view_, sheet_)) return;
  // At the window's top row, its names in line with the sheet's name on the
  // head line; the screen is drawn afresh after the load.
  const PopupMenu menu{"Select sheet to load from the menu",
                       {std::max(sheet_.settings.indent + Geometry::NAME_FROM_INDENT - 1, 0), 0}};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, name_menu(list_.names()));
  if (choice < 0) return;
  screen_.show_outcome(store_.load_named(std::string(list_.name(choice))).message());
  history_.start(sheet_);
  screen_.clear_screen();
  view_.draw_sheet();
}

void SheetFileCommands::save_sheet() {
  const Outcome stored = store_.store_current();
  screen_.show_outcome(stored.message());
  if (stored) history_.stored(sheet_, cursor_place(sheet_));
}

void SheetFileCommands::new_sheet() {
  if (list_.count() >= SHEETS_MAX) {
    screen_.show_message("Too many sheets for this database");
    return;
  }
  if (!confirm_abandon(screen_, view_, sheet_)) return;
  std::string name;
  // The name is typed over the sheet's name on the head line.
  int column = keep_inside(sheet_.settings.indent + Geometry::NAME_FROM_INDENT, NAME_WIDTH, Terminal::COLUMNS);
  for (;;) {
    screen_.show_hint("Enter a name for the new sheet");
    int key = run_prompt(screen_.term(), {column, Geometry::HEAD_ROW}, {NAME_WIDTH, NAME_CAPACITY}, name,
                         STANDARD_END_KEYS, screen_.browse_colors(), screen_.help());
    if (key != KEY_ENTER || name.empty()) return;
    std::string_view refusal;
    if (list_.find_sheet_name(name) >= 0) {
      refusal = "Name already in use -- press [ENTER]";
    } else if (has_control_character(name)) {
      // A line end or other control byte would break the name's marker line.
      refusal = "No control characters in a name -- press [ENTER]";
    } else {
      break;
    }
    screen_.show_message(refusal);
    screen_.term().read_key();
    screen_.clear_message();
  }
  if (!ask_yes_no(screen_, view_.repaint(), "[Y] Copy fields   ", "[N] Clear sheet   ",
                  "Start with an empty sheet or copy fields to new sheet")) {
    sheet_commands_.clear_sheet();
  }
  Outcome listed = list_.add_sheet_name(name);
  screen_.show_outcome(listed.message());
  sheet_.name = name;
  Outcome stored = store_.store_current();
  screen_.show_outcome(stored.message());
  if (!stored) {
    // The file has no such sheet to load: the name leaves the list again,
    // and the sheet waits to be saved.
    if (listed) list_.remove_sheet_name(list_.find_sheet_name(name));
    sheet_.modified = true;
  }
  history_.start(sheet_);
}

void SheetFileCommands::remove_sheet() {
  if (list_.count() == 0) {
    screen_.show_message("No sheets defined");
    return;
  }
  // At the window's top row; the editor repaints the window afterwards.
  const PopupMenu menu{"Select sheet to remove", {std::max<int>(sheet_.settings.indent, 0), 0}};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, name_menu(list_.names()));
  if (choice < 0) return;
  std::string name(list_.name(choice));
  if (name == sheet_.name) {
    screen_.show_message("Cannot delete sheet in editor");
    return;
  }
  screen_.show_outcome(store_.drop_sheet(name).message());
  list_.remove_sheet_name(choice);
  history_.start(sheet_);
}

}  // namespace mivo
