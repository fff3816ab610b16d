// The rules by which the values of the Report Layout form and the Field Format form become the sheet's layout
// and a field's format: what the forms show to begin with, and taking what was typed, or refusing it whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "sheet/sheet.h"

namespace mivo {

// The sections a line can be given, in the order they print, with the words
// the form shows them by.
struct SectionChoice {
  LineSection section;
  std::string_view text;
};
extern const std::array<SectionChoice, 11> SECTION_CHOICES;

// The Report Layout form's values: a run of lines (1 to 60, as the status
// line counts them) and the section they are given and whether they are
// left out when empty, the group keys, the date and time formats, and the
// labels: how many across, the step (empty for the sheet's width), the
// position to start at, the copies of each record.
struct LayoutTexts {
  std::string first_line;
  std::string last_line;
  std::int16_t section = 0;                       // into SECTION_CHOICES
  std::int16_t hide_empty = 0;                    // not 0: the lines are left out when empty
  std::array<std::int16_t, GROUP_LEVELS> keys{};  // into the key names
  std::string date_format;
  std::string time_format;
  std::string across;
  std::string step;
  std::string start;
  std::string copies;
};

// What a group key is chosen from: no key first (""), then the catalogue's
// fields in their order, then each key of the layout that the catalogue
// lacks, so that a key the database does not have stays until it is changed.
std::vector<std::string> group_key_names(const ReportLayout& layout, const Catalogue& catalogue);

// The form as it opens: the cursor's line alone, its section and whether
// it is left out when empty, the keys, formats and labels the layout has.
LayoutTexts layout_texts(const Sheet& sheet, const std::vector<std::string>& key_names);

// Gives the sheet the typed layout, whole or not at all: the labels' numbers
// read first (across 1 to 8; a step, a start and copies 1 to 999, the step
// empty for none), the keys set or changed (outermost first), then the
// section and the hiding of every line of the run, then the keys taken away
// (innermost first), each by the model's rule (group_key_refusal,
// section_refusal); a format typed empty is the default. Done when all was
// taken; else the first thing refused (Failure::refused, with its message),
// the sheet's layout then as it was.
Outcome apply_layout_texts(Sheet& sheet, const std::vector<std::string>& key_names, const LayoutTexts& typed);

// The computed values in the order the forms and menus offer them.
struct ComputedChoice {
  Computed computed;
  int key;                 // the new field's menu: its hot key
  std::string_view entry;  // and its entry
  std::string_view text;   // the Field Format form's words for it
};
extern const std::array<ComputedChoice, 10> COMPUTED_CHOICES;

// What a count, total or running number is taken over, as the Field Format
// form offers it: the report, the page, then each group level.
extern const std::array<std::string_view, 2 + GROUP_LEVELS> SCOPE_CHOICES;
extern const std::array<std::string_view, 3> ALIGN_CHOICES;

// The separators and marks the form offers, as texts ("" none, " " a
// blank), with the field's own first where it is another.
std::vector<std::string> thousands_choices(const NumberFormat& format);
std::vector<std::string> mark_choices(const NumberFormat& format);
// A separator or mark as the form shows it: "none", "space", or itself.
std::string mark_shown(std::string_view mark);

// The Field Format form's values. The first three are a computed value's
// alone: which value, the database field it takes, what it is taken over.
struct FormatTexts {
  std::int16_t computed = 0;   // into COMPUTED_CHOICES
  std::int16_t source = 0;     // into the catalogue's fields
  std::int16_t scope = 0;      // into SCOPE_CHOICES
  std::int16_t align = 0;      // into ALIGN_CHOICES
  std::string decimals;        // empty: as written
  std::int16_t thousands = 0;  // into thousands_choices
  std::int16_t mark = 0;       // into mark_choices
  std::int16_t blank_when_zero = 0;
  std::int16_t close_up = 0;
};

FormatTexts format_texts(const SheetField& field, const Catalogue& catalogue);

// Gives the field the typed format and closing up (and, for a computed
// value, what it computes), whole or not at all: decimals that do not read, a value that
// takes a field from a database without fields, or a value where it has no
// meaning on the field's line (computed_refusal) leave the field as it was,
// and the failure (Failure::refused) says why. Done when it was taken.
Outcome apply_format_texts(const Sheet& sheet, SheetField& field, const Catalogue& catalogue,
                           const FormatTexts& typed);

}  // namespace mivo
