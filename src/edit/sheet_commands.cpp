// Erasing the sheet, the Sheet Setup form and the question before changes are lost.
#include "edit/sheet_commands.h"

#include <array>

#include "sheet/sheet_setup.h"
#include "ui/form.h"
#include "ui/layout.h"
#include "ui/yes_no.h"

namespace mivo {
namespace {

// The Sheet Setup form's box, 36 by 11 cells, 18 columns left of the centre
// and centred in the window, is the program's own.
constexpr int SETUP_WIDTH = 36;
constexpr int SETUP_HEIGHT = 11;
constexpr int SETUP_LEFT_OF_CENTRE = 18;

// The blank after No gives both words the same three cells.
const std::array<MenuItem, 2> REPEAT_CHOICES{{{'d', "Yes"}, {'e', "No "}}};

}  // namespace

bool confirm_abandon(Screen& screen, SheetView& view, const Sheet& sheet) {
  // An unmodified sheet has nothing to lose, so the question is skipped.
  if (!sheet.modified) return true;
  return ask_yes_no(screen, view.repaint(), "[Y] lose changes", "[N] keep changes",
                    "About to abandon changes to this sheet");
}

void SheetCommands::clear_sheet() {
  // The settings must be reset first, since draw_frame places the edge bars by the sheet's indent
  // and width.
  sheet_.start_empty_sheet();
  view_.draw_frame();
}

void SheetCommands::erase_fields() {
  if (ask_yes_no(screen_, view_.repaint(), "[Y] erase sheet", "[N] keep sheet ",
                 "About to erase all fields on the sheet")) {
    clear_sheet();
  }
}

void SheetCommands::setup_sheet() {
  const Geometry& g = screen_.geometry();
  // A reference to the sheet's own settings: the repeat choice is handed its field directly, while
  // the four numbers are edited as texts in typed and reach the settings only through apply_setup.
  SheetSettings& s = sheet_.settings;
  screen_.show_hint("Edit sheet settings: [Up/Down]=select, [ENTER]=change");
  SetupTexts typed = setup_texts(s);
  const std::array<FormItem, 12> items{{
      FormItem::label(5, 1, "Sheet Setup"),
      FormItem::label(5, 3, "Indent (columns)"),
      FormItem::input_field(28, 3, typed.indent, 3, 3),
      FormItem::label(5, 4, "Width (columns)"),
      FormItem::input_field(28, 4, typed.width, 3, 3),
      FormItem::label(5, 5, "Spacing (lines)"),
      FormItem::input_field(28, 5, typed.spacing, 3, 3),
      FormItem::label(5, 6, "Page size (lines)"),
      FormItem::input_field(28, 6, typed.page_size, 3, 3),
      FormItem::label(5, 7, "Repeat records"),
      FormItem::choice(28, 7, s.repeat_records, REPEAT_CHOICES),
      FormItem::done(15, 9, "[Done]"),
  }};
  const PopupPlace place = centred_popup(g, SETUP_LEFT_OF_CENTRE, SETUP_HEIGHT);
  run_form(screen_.term(), {place.column, Geometry::screen_row(place.window_row), SETUP_WIDTH, SETUP_HEIGHT}, items,
           screen_.form_look());
  // Set without comparing old and new values, so a form left unchanged also makes confirm_abandon
  // ask later.
  sheet_.modified = true;

  const SetupResult result = apply_setup(s, typed, g.columns);
  s = result.settings;
  // A new indent or width moves the sheet's area, so the whole screen is cleared; the warning
  // comes after, or the clearing would wipe it.
  screen_.clear_screen();
  if (result.refused) screen_.show_message("Warning: out-of-range values ignored");
}

}  // namespace mivo
