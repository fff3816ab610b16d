// The Report Layout and Field Format forms.
#include "edit/layout_dialogs.h"

#include <array>
#include <string>

#include "sheet/layout_setup.h"
#include "ui/choice_list.h"
#include "ui/form.h"
#include "ui/layout.h"

namespace mivo {
namespace {

// The Field Format box is 44 columns wide, 22 left of the centre, the Report
// Layout box 58 wide, 29 left of it, with its labels' part on the right;
// both are centred in the window. Labels stand at column 5 and values at
// column 21 of the box, in up to 20 cells; in the labels' part at 43 and 52.
constexpr int BOX_WIDTH = 44;
constexpr int BOX_LEFT_OF_CENTRE = 22;
constexpr int LAYOUT_WIDTH = 58;
constexpr int LAYOUT_LEFT_OF_CENTRE = 29;
constexpr int LABEL_X = 5;
constexpr int VALUE_X = 21;
constexpr int VALUE_CELLS = 20;
// The right-hand part begins where the values end: a value of 20 cells at column 21 takes columns
// 21 to 40, so labels at 43 leave two blank columns. The widest input there, 4 cells at column 52,
// ends at column 55 of the 58.
constexpr int LABELS_LABEL_X = 43;
constexpr int LABELS_VALUE_X = 52;
// [Done] stands on row 12 counted from 0, so 14 rows leave just row 13 below it. A row added to
// the form needs the height raised with it.
constexpr int LAYOUT_HEIGHT = 14;
// The Field Format form's second switch, beside Blank when zero.
constexpr int CLOSE_UP_LABEL_X = 27;
// "Close up" takes 8 cells from column 27, up to column 34, so the switch at 36 keeps one blank
// after its label.
constexpr int CLOSE_UP_X = 36;
// The Field Format box of a computed value; a database field's lacks the
// three rows of what it computes. Both keep clear of the hint line in the
// zoom layout.
constexpr int FORMAT_HEIGHT = 14;
// This count moves the number rows down and makes the box taller, so both places in format_field
// must go on using it: 14 rows for a computed value, 14 - 3 = 11 for a database field.
constexpr int COMPUTED_ROWS = 3;

// Lines are typed as numbers of up to two digits, labels across of one, a
// step, a start and copies of up to three; formats up to 40 characters.
constexpr int LINE_WIDTH = 3;
// A capacity is one more than the characters that can be typed: 3 for two digits here, 41 for a
// format of 40 characters. The decimals of the Field Format form use this pair too, as 0 to 30
// also needs two digits.
constexpr int LINE_CAPACITY = 3;
constexpr int ACROSS_WIDTH = 2;
constexpr int ACROSS_CAPACITY = 2;
constexpr int LABEL_NUMBER_WIDTH = 4;
constexpr int LABEL_NUMBER_CAPACITY = 4;
constexpr int PATTERN_CAPACITY = 41;

constexpr std::string_view LAYOUT_HINT = "Report layout: [Up/Down]=select, [ENTER]=change";
constexpr std::string_view FORMAT_HINT = "Field format: [Up/Down]=select, [ENTER]=change";
constexpr std::string_view LITERAL_TAKES_NO_FORMAT = "A text literal takes no format";

// A tab parts the term from its explanation, and a line that starts with a tab carries on the
// explanation above it. The empty line at the end sets these lines apart from the form's keys,
// which with_form_keys puts after them.
constexpr std::string_view LAYOUT_HELP_LINES[] = {
    "Lines\ta run of lines, 1 to 60 as the status line",
    "\tcounts them; the cursor's line at first",
    "Section\twhere those lines print: the report header",
    "\tonce, a page header and footer on every page,",
    "\ta group's header and footer around its",
    "\trecords, the body for every record",
    "Hide if empty\tYes leaves those body lines out of a",
    "\trecord whose database fields on them are",
    "\tall empty or blank",
    "Group keys\ta group is a run of records with one value",
    "\tof the field; group 1 is the outermost",
    "Formats\tYYYY, YY, MM, DD, hh, mm, ss stand for the",
    "\tdate's and the time's parts",
    "Across\tlabels side by side, 1 to 8: each record's",
    "\tbody is a label, in rows as tall as it is",
    "Step\tthe columns from one label's start to the",
    "\tnext; blank: the sheet's width",
    "Start at\tthe place of the first label on the first",
    "\tpage, counted across the rows from 1",
    "Copies\tthe labels of each record",
    "",
};

constexpr std::string_view FORMAT_HELP_LINES[] = {
    "Value\twhat the report computes in the field",
    "Of field\tthe field a sum, minimum, maximum or",
    "\taverage takes the numbers of",
    "Over\twhat a count, total or number runs over",
    "Align\twhere the value stands in its field",
    "Decimals\t0 to 30, rounded half away from zero;",
    "\tblank keeps the decimals the values have",
    "Thousands\tthe mark between groups of three digits",
    "Decimal mark\tthe mark before the decimals",
    "Blank when zero\tYes prints nothing for a value of zero",
    "Close up\tYes drops the blanks after the value;",
    "\twhat follows comes one blank after it",
    "",
};

// Puts the keys common to the forms after a form's own lines. The result holds views, not copies
// of the text, so the text behind `own` must outlive it; the string literals passed here last as
// long as the program.
std::vector<std::string_view> with_form_keys(std::span<const std::string_view> own) {
  std::vector<std::string_view> lines(own.begin(), own.end());
  lines.insert(lines.end(), FORM_HELP.lines.begin(), FORM_HELP.lines.end());
  return lines;
}

std::vector<std::string> texts_of(std::span<const std::string_view> words) { return {words.begin(), words.end()}; }

// The box of that size at its place.
Box centred_box(const Geometry& g, int height, int width = BOX_WIDTH, int left_of_centre = BOX_LEFT_OF_CENTRE) {
  // The popup's place comes as a window row while the box wants a screen row, hence the
  // conversion. `width` and `left_of_centre` aren't checked against each other: a caller that
  // gives one must give the other as its half, as 58 with 29.
  const PopupPlace place = centred_popup(g, left_of_centre, height);
  return {place.column, Geometry::screen_row(place.window_row), width, height};
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here, so the
// two line vectors must be declared before the help pages built from them.
LayoutDialogs::LayoutDialogs(Screen& screen, Sheet& sheet, const Catalogue& catalogue)
    : screen_(screen),
      sheet_(sheet),
      catalogue_(catalogue),
      layout_lines_(with_form_keys(LAYOUT_HELP_LINES)),
      format_lines_(with_form_keys(FORMAT_HELP_LINES)),
      layout_help_{"Help: report layout", layout_lines_},
      format_help_{"Help: field format", format_lines_} {}

// Works in three steps: the sheet's layout is turned into texts, the form changes those texts, and
// apply_layout_texts takes them back to the sheet or gives the message why not. How the form was
// left isn't looked at, so the texts are applied in either case.
void LayoutDialogs::report_layout() {
  screen_.show_hint(LAYOUT_HINT);
  // The same list goes to layout_texts and apply_layout_texts, so a key chosen by its place in the
  // list means the same field on the way in and on the way out.
  const std::vector<std::string> key_names = group_key_names(sheet_.layout, catalogue_);
  LayoutTexts typed = layout_texts(sheet_, key_names);
  std::vector<std::string> key_texts = key_names;
  // The first entry stands for no key. Just the copy for display gets the wording; `key_names`
  // stays as the layout functions expect it. The list must have at least this one entry, since
  // front() on an empty vector is undefined.
  key_texts.front() = "(none)";
  const ChoiceList keys(key_texts, VALUE_CELLS);
  std::vector<std::string> section_texts;
  for (const SectionChoice& c : SECTION_CHOICES) section_texts.emplace_back(c.text);
  const ChoiceList sections(section_texts, VALUE_CELLS);
  // The run of lines and what they are given, the sheet's keys and
  // formats, then the labels' part on the right.
  const std::array<FormItem, 29> items{{
      FormItem::label(LABEL_X, 1, "Report Layout"),
      FormItem::label(LABEL_X, 3, "Lines from"),
      FormItem::input_field(VALUE_X, 3, typed.first_line, LINE_WIDTH, LINE_CAPACITY),
      FormItem::label(VALUE_X + 4, 3, "to"),
      FormItem::input_field(VALUE_X + 7, 3, typed.last_line, LINE_WIDTH, LINE_CAPACITY),
      FormItem::label(LABEL_X, 4, "Section"),
      FormItem::choice(VALUE_X, 4, typed.section, sections.items()),
      FormItem::label(LABEL_X, 5, "Hide if empty"),
      FormItem::switch_item(VALUE_X, 5, typed.hide_empty, "Yes", "No "),
      FormItem::label(LABEL_X, 6, "Group 1 key"),
      FormItem::choice(VALUE_X, 6, typed.keys[0], keys.items()),
      FormItem::label(LABEL_X, 7, "Group 2 key"),
      FormItem::choice(VALUE_X, 7, typed.keys[1], keys.items()),
      FormItem::label(LABEL_X, 8, "Group 3 key"),
      FormItem::choice(VALUE_X, 8, typed.keys[2], keys.items()),
      FormItem::label(LABEL_X, 9, "Date format"),
      FormItem::input_field(VALUE_X, 9, typed.date_format, VALUE_CELLS, PATTERN_CAPACITY),
      FormItem::label(LABEL_X, 10, "Time format"),
      FormItem::input_field(VALUE_X, 10, typed.time_format, VALUE_CELLS, PATTERN_CAPACITY),
      FormItem::label(LABELS_LABEL_X, 1, "Labels"),
      FormItem::label(LABELS_LABEL_X, 3, "Across"),
      FormItem::input_field(LABELS_VALUE_X, 3, typed.across, ACROSS_WIDTH, ACROSS_CAPACITY),
      FormItem::label(LABELS_LABEL_X, 4, "Step"),
      FormItem::input_field(LABELS_VALUE_X, 4, typed.step, LABEL_NUMBER_WIDTH, LABEL_NUMBER_CAPACITY),
      FormItem::label(LABELS_LABEL_X, 5, "Start at"),
      FormItem::input_field(LABELS_VALUE_X, 5, typed.start, LABEL_NUMBER_WIDTH, LABEL_NUMBER_CAPACITY),
      FormItem::label(LABELS_LABEL_X, 6, "Copies"),
      FormItem::input_field(LABELS_VALUE_X, 6, typed.copies, LABEL_NUMBER_WIDTH, LABEL_NUMBER_CAPACITY),
      FormItem::done(26, 12, "[Done]"),
  }};
  // A copy of the screen's look, so the help page set on it holds for this form alone.
  FormLook look = screen_.form_look();
  look.help.page = &layout_help_;
  run_form(screen_.term(), centred_box(screen_.geometry(), LAYOUT_HEIGHT, LAYOUT_WIDTH, LAYOUT_LEFT_OF_CENTRE),
           items, look);

  const Outcome applied = apply_layout_texts(sheet_, key_names, typed);
  // Clearing comes before the outcome, or it would wipe the message at once. The sheet isn't drawn
  // again here; that is left to the caller.
  screen_.clear_screen();
  screen_.show_outcome(applied.message());
}

// Follows the same three steps as report_layout, but for one field and with rows that depend on
// its kind. A literal is turned away before anything of the form is drawn.
void LayoutDialogs::format_field(SheetField& field) {
  if (field.kind == FIELD_LITERAL) {
    screen_.show_message(LITERAL_TAKES_NO_FORMAT);
    return;
  }
  screen_.show_hint(FORMAT_HINT);
  FormatTexts typed = format_texts(field, catalogue_);
  // The texts are gathered in the order of COMPUTED_CHOICES, so an entry's place in the list is
  // also its place in that table.
  std::vector<std::string> computed_texts;
  for (const ComputedChoice& c : COMPUTED_CHOICES) computed_texts.emplace_back(c.text);
  const ChoiceList computed(computed_texts, VALUE_CELLS);
  std::vector<std::string> field_texts;
  for (int i = 0; i < catalogue_.field_count(); ++i) field_texts.emplace_back(catalogue_.field_name(i));
  // Keeps the list from being empty when the database has no fields. The wording is for display;
  // apply_format_texts gets the catalogue itself, not this list.
  if (field_texts.empty()) field_texts.emplace_back("(no fields)");
  const ChoiceList sources(field_texts, VALUE_CELLS);
  const ChoiceList scopes(texts_of(SCOPE_CHOICES), VALUE_CELLS);
  const ChoiceList aligns(texts_of(ALIGN_CHOICES), VALUE_CELLS);
  std::vector<std::string> thousands_texts;
  // The choices depend on the field's present number format. Each is shown through mark_shown, one
  // for one and in order, so a place in the shown list is the same place in thousands_choices. The
  // decimal marks below work alike.
  for (const std::string& mark : thousands_choices(field.format.number)) thousands_texts.push_back(mark_shown(mark));
  const ChoiceList thousands(thousands_texts, VALUE_CELLS);
  std::vector<std::string> mark_texts;
  for (const std::string& mark : mark_choices(field.format.number)) mark_texts.push_back(mark_shown(mark));
  const ChoiceList marks(mark_texts, VALUE_CELLS);

  const bool computes = is_computed(field);
  // The rows of the number format, below those of what a value computes.
  const int top = computes ? 3 + COMPUTED_ROWS : 3;
  // Built for both kinds of field, though a database field uses just the title, which must
  // therefore stay the first item.
  const std::array<FormItem, 7> value_rows{{
      FormItem::label(LABEL_X, 1, "Field Format"),
      FormItem::label(LABEL_X, 3, "Value"),
      FormItem::choice(VALUE_X, 3, typed.computed, computed.items()),
      FormItem::label(LABEL_X, 4, "Of field"),
      FormItem::choice(VALUE_X, 4, typed.source, sources.items()),
      FormItem::label(LABEL_X, 5, "Over"),
      FormItem::choice(VALUE_X, 5, typed.scope, scopes.items()),
  }};
  // Rows count from `top`. For a computed value it is 6, so Align stands on row 6, the switches on
  // row 10 and [Done] on row 12 of 14; for a database field it is 3, which gives rows 3, 7 and 9
  // of 11.
  const std::array<FormItem, 14> number_rows{{
      FormItem::label(LABEL_X, top, "Align"),
      FormItem::choice(VALUE_X, top, typed.align, aligns.items()),
      FormItem::label(LABEL_X, top + 1, "Decimals"),
      FormItem::input_field(VALUE_X, top + 1, typed.decimals, LINE_WIDTH, LINE_CAPACITY),
      FormItem::label(VALUE_X + 4, top + 1, "blank: as written"),
      FormItem::label(LABEL_X, top + 2, "Thousands"),
      FormItem::choice(VALUE_X, top + 2, typed.thousands, thousands.items()),
      FormItem::label(LABEL_X, top + 3, "Decimal mark"),
      FormItem::choice(VALUE_X, top + 3, typed.mark, marks.items()),
      FormItem::label(LABEL_X, top + 4, "Blank when zero"),
      FormItem::switch_item(VALUE_X, top + 4, typed.blank_when_zero, "Yes", "No "),
      FormItem::label(CLOSE_UP_LABEL_X, top + 4, "Close up"),
      FormItem::switch_item(CLOSE_UP_X, top + 4, typed.close_up, "Yes", "No "),
      FormItem::done(19, top + 6, "[Done]"),
  }};
  // The title, what a computed value computes, then its number format.
  std::vector<FormItem> table;
  // A vector, as the number of items varies: 7 + 14 = 21 for a computed value, 1 + 14 = 15 for a
  // database field.
  for (std::size_t i = 0; i < (computes ? value_rows.size() : 1); ++i) table.push_back(value_rows[i]);
  for (const FormItem& item : number_rows) table.push_back(item);
  FormLook look = screen_.form_look();
  look.help.page = &format_help_;
  const int height = computes ? FORMAT_HEIGHT : FORMAT_HEIGHT - COMPUTED_ROWS;
  run_form(screen_.term(), centred_box(screen_.geometry(), height), table, look);

  // `typed` is handed over whole. For a database field the value, source and scope in it are still
  // as format_texts set them, because the form had no rows to change them.
  const Outcome applied = apply_format_texts(sheet_, field, catalogue_, typed);
  screen_.clear_screen();
  screen_.show_outcome(applied.message());
}

}  // namespace mivo
