// The forms of a sheet as a document: Report Layout (the sections of lines, the group keys, the date and time
// formats) and Field Format (a field's number format and the value it computes).
#pragma once

#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "sheet/sheet.h"
#include "ui/help.h"
#include "ui/screen.h"

namespace mivo {

class LayoutDialogs {
 public:
  LayoutDialogs(Screen& screen, Sheet& sheet, const Catalogue& catalogue);
  LayoutDialogs(const LayoutDialogs&) = delete;
  LayoutDialogs& operator=(const LayoutDialogs&) = delete;

  // The main menu's Report layout: the form for a run of lines (the
  // cursor's line to begin with) and its section, the group keys and the
  // formats. However the form is left, what it holds is taken whole or,
  // when a rule refuses a part, not at all (apply_layout_texts), and the
  // message says why; the screen is cleared for the editor to draw.
  void report_layout();
  // The field menu's Format field: the form for a database field's or a
  // computed value's format, and a computed value's value, the field it
  // takes and what it is taken over; taken as report_layout takes its
  // form (apply_format_texts). A text literal takes no format: a message
  // says so and nothing opens.
  void format_field(SheetField& field);

  // What F1 shows in the forms: what their items mean, and the form's keys.
  const HelpPage& layout_help() const { return layout_help_; }
  const HelpPage& format_help() const { return format_help_; }

 private:
  Screen& screen_;
  Sheet& sheet_;
  const Catalogue& catalogue_;
  std::vector<std::string_view> layout_lines_;
  std::vector<std::string_view> format_lines_;
  HelpPage layout_help_;
  HelpPage format_help_;
};

}  // namespace mivo
