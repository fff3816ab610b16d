// The sheet commands and the Sheet Setup form.
#include "store/sheet_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "config/number.h"
#include "ui/form.h"
#include "ui/layout.h"
#include "ui/popup_menu.h"
#include "ui/prompt.h"

namespace mivo {
namespace {

// Runs the menu commands that tie the sheet in memory to the list of sheet names and the stored
// sheets. Each command first checks its limits and asks its questions, so backing out at that
// stage leaves the sheet, the list and the store as they were. Loading and creating replace what
// is being edited and therefore ask about unsaved changes first. Creating also has to enter the
// name in the list and on the sheet before saving, because saving uses the sheet's current name.
// Erasing and setup work on memory alone and leave storing to a later save.
constexpr int NAME_WIDTH = 30;
constexpr int NAME_CAPACITY = 31;  // at most 30 characters

bool has_control_character(std::string_view name) {
  // The cast matters where char is signed: a byte such as 233 would otherwise be negative, pass
  // the test below 32 and be refused as a control character.
  return std::any_of(name.begin(), name.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
  });
}

// A setting as the form shows it: its 16-bit unsigned form in decimal.
std::string unsigned_text(std::int16_t value) { return std::to_string(static_cast<std::uint16_t>(value)); }

// The Sheet Setup form's box, 36 by 11 cells, 18 columns left of the centre
// and centred in the window.
constexpr Box SETUP_BOX{0, 0, 36, 11};
constexpr int SETUP_LEFT_OF_CENTRE = 18;

// An entry's position is the value of repeat_records, so the two must not be swapped.
const std::array<MenuItem, 2> REPEAT_CHOICES{{{'d', "Yes"}, {'e', "No "}}};

}  // namespace

void SheetCommands::load_sheet() {
  if (list_.count() == 0) {
    screen_.show_message("No sheets defined for this database");
    return;
  }
  // Agreeing discards nothing yet; the sheet stays whole if the menu is then left without a
  // choice.
  if (!questions_.confirm_abandon()) return;
  // At the window's top row; the screen is drawn afresh after the load.
  const PopupMenu menu{"Select sheet to load from the menu", {std::max(sheet_.settings.indent + 3, 0), 0}};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, list_.items());
  if (choice < 0) return;
  screen_.show_outcome(store_.load_named(std::string(list_.name(choice))).message);
  screen_.clear_screen();
  view_.draw_sheet();
}

void SheetCommands::new_sheet() {
  // Checked before any question, so the user isn't asked to give up changes for a sheet that can't
  // be added.
  if (list_.count() >= SHEETS_MAX) {
    screen_.show_message("Too many sheets for this database");
    return;
  }
  if (!questions_.confirm_abandon()) return;
  std::string name;
  // Starts four columns right of the indent, adjusted so that the 30-cell prompt fits the
  // terminal's width.
  int column = keep_inside(sheet_.settings.indent + 4, NAME_WIDTH, Terminal::COLUMNS);
  // Repeats until a name is accepted or the prompt is left. The name lives outside the loop, so a
  // refused one is handed to the next prompt.
  for (;;) {
    screen_.show_hint("Enter a name for the new sheet");
    int key = run_prompt(screen_.term(), {column, Geometry::HEAD_ROW}, {NAME_WIDTH, NAME_CAPACITY}, name,
                         STANDARD_END_KEYS, screen_.browse_colors());
    // Leaving with another key or an empty name ends the command with the old sheet still in
    // place.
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
  // Yes leaves fields and settings in memory, so saving under the new name makes the copy.
  // Otherwise the sheet is emptied first, and the frame is redrawn because indent and width may
  // have moved.
  if (!questions_.ask_yes_no("[Y] Copy fields   ", "[N] Clear sheet   ",
                             "Start with an empty sheet or copy fields to new sheet")) {
    sheet_.start_empty_sheet();
    clear_for_new_settings();
  }
  screen_.show_outcome(list_.add_sheet_name(name).message);
  // Must come before save_sheet, which stores the sheet under the name it carries;
  // start_empty_sheet leaves the old name there.
  sheet_.name = name;
  save_sheet();
}

void SheetCommands::remove_sheet() {
  if (list_.count() == 0) {
    screen_.show_message("No sheets defined");
    return;
  }
  // At the window's top row; the editor repaints the window afterwards.
  const PopupMenu menu{"Select sheet to remove", {std::max<int>(sheet_.settings.indent, 0), 0}};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, list_.items());
  if (choice < 0) return;
  // An own copy of the name, which stays valid whatever later happens to the list entry.
  std::string name(list_.name(choice));
  // The sheet being edited is matched by name, so its stored form and list entry stay as long as
  // it is open.
  if (name == sheet_.name) {
    screen_.show_message("Cannot delete sheet in editor");
    return;
  }
  screen_.show_outcome(store_.drop_sheet(name).message);
  list_.remove_sheet_name(choice);
}

void SheetCommands::erase_fields() {
  if (questions_.ask_yes_no("[Y] erase sheet", "[N] keep sheet ", "About to erase all fields on the sheet")) {
    // Reset before redrawing, since the edge bars are placed by the settings. This also clears the
    // modified mark, so no question about lost changes follows.
    sheet_.start_empty_sheet();
    clear_for_new_settings();
  }
}

void SheetCommands::setup_sheet() {
  const Geometry& g = screen_.geometry();
  SheetSettings& s = sheet_.settings;
  screen_.show_hint("Edit sheet settings: [Up/Down]=select, [ENTER]=change");
  // The form edits these texts rather than the settings, so the old numbers are still there to
  // keep when an entry is refused.
  std::string indent = unsigned_text(s.indent);
  std::string width = unsigned_text(s.width);
  std::string spacing = unsigned_text(s.spacing);
  std::string page_size = unsigned_text(s.page_size);
  const std::array<FormItem, 12> items{{
      FormItem::label(5, 1, "Sheet Setup"),
      FormItem::label(5, 3, "Indent (columns)"),
      FormItem::input_field(28, 3, indent, 3, 3),
      FormItem::label(5, 4, "Width (columns)"),
      FormItem::input_field(28, 4, width, 3, 3),
      FormItem::label(5, 5, "Spacing (lines)"),
      FormItem::input_field(28, 5, spacing, 3, 3),
      FormItem::label(5, 6, "Page size (lines)"),
      FormItem::input_field(28, 6, page_size, 3, 3),
      FormItem::label(5, 7, "Repeat records"),
      FormItem::choice(28, 7, s.repeat_records, REPEAT_CHOICES),
      FormItem::done(15, 9, "[Done]"),
  }};
  const PopupPlace place = centred_popup(g, SETUP_LEFT_OF_CENTRE, SETUP_BOX.height);
  run_form(screen_.term(), {place.column, Geometry::screen_row(place.window_row), SETUP_BOX.width, SETUP_BOX.height},
           items, screen_.form_look());
  // Set whether or not a value changed.
  sheet_.modified = true;

  bool refused = false;
  // Taken first and without a range check, because the indent test needs the new width.
  s.width = parse_decimal(width);
  std::int16_t new_indent = parse_decimal(indent);
  // With 80 columns and width 70, indent 10 fits exactly and 11 is refused, leaving the old
  // indent. The sum is computed as int, so two large 16-bit values can't wrap round and slip
  // through.
  if (new_indent > 0 && new_indent + s.width > g.columns) refused = true;
  else s.indent = new_indent;
  std::int16_t new_spacing = parse_decimal(spacing);
  // Both ends are allowed: 0 and 60 are taken, 61 is refused and the old spacing stays.
  if (new_spacing >= 0 && new_spacing <= 60) s.spacing = new_spacing;
  else refused = true;
  std::int16_t new_page_size = parse_decimal(page_size);
  // Zero is accepted too; just a negative number is refused.
  if (new_page_size >= 0) s.page_size = new_page_size;
  else refused = true;
  screen_.clear_screen();
  if (refused) screen_.show_message("Warning: out-of-range values ignored");
}

}  // namespace mivo
