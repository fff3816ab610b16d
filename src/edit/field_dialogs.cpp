// The field dialogs: type menu, literal prompt, name menu, length bar, flags menu.
#include "edit/field_dialogs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "sheet/layout_setup.h"
#include "text/characters.h"
#include "ui/length_bar.h"
#include "ui/menu.h"
#include "ui/name_menu.h"
#include "ui/popup_menu.h"
#include "ui/prompt.h"

namespace mivo {
namespace {

// The widest text the literal dialog gives, in cells, and the bytes it may
// take for each of them: enough for any character, with room for marks.
constexpr int LITERAL_TEXT_MAX = 81;
constexpr int LITERAL_BYTES_PER_CELL = 4;
// The window rows the type and flags menus cover: their entries and the frame.
constexpr int TYPE_MENU_ROWS = 5;
constexpr int FLAGS_MENU_ROWS = 6;

const std::array<MenuItem, 3> TYPE_ITEMS{
    {{'l', "Text literal    [L]"}, {'f', "Database field  [F]"}, {'c', "Computed value  [C]"}}};

// The menus of a computed value beside the field: the values, 23 by 12
// cells, and what a count or total is taken over, 23 by 7 at most.
constexpr BesideField COMPUTED_MENU_PLACE{23, 23, 27, 14};
constexpr BesideField SCOPE_MENU_PLACE{23, 23, 27, 9};

const std::array<MenuItem, 5> SCOPE_ITEMS{{
    {'r', "Report          [R]"},
    {'p', "Page            [P]"},
    {'1', "Group 1         [1]"},
    {'2', "Group 2         [2]"},
    {'3', "Group 3         [3]"},
}};

// The entry of SCOPE_ITEMS for what a value is taken over.
int scope_entry(const FieldFormat& f) {
  if (f.scope == Scope::group) return 1 + std::clamp<int>(f.level, 1, GROUP_LEVELS);
  return f.scope == Scope::page ? 1 : 0;
}

// The entry a new computed value on a line of that section starts on: its
// group in a group's lines, the page in the page footer, else the report.
int default_scope(LineSection section) {
  if (section.is_group()) return 1 + std::clamp<int>(section.level, 1, GROUP_LEVELS);
  return section.section == Section::page_footer ? 1 : 0;
}

std::string_view offset_text(std::int16_t flags) {
  if (flags & FLAG_OFFSET3) return "Offset ...... [+3] ";
  if (flags & FLAG_OFFSET2) return "Offset ...... [+2] ";
  if (flags & FLAG_OFFSET1) return "Offset ...... [+1] ";
  return "Offset ...... [+0] ";
}

std::int16_t next_offset(std::int16_t flags) {
  if (flags & FLAG_OFFSET1) return static_cast<std::int16_t>((flags & ~FLAG_OFFSET1) | FLAG_OFFSET2);
  if (flags & FLAG_OFFSET2) return static_cast<std::int16_t>((flags & ~FLAG_OFFSET2) | FLAG_OFFSET3);
  if (flags & FLAG_OFFSET3) return static_cast<std::int16_t>(flags & ~FLAG_OFFSET3);
  return static_cast<std::int16_t>(flags | FLAG_OFFSET1);
}

}  // namespace

const char* FieldDialogs::keep_text(std::string_view text) {
  TextKept kept = sheet_.keep_text(text);
  screen_.show_outcome(kept.message());
  return kept.value_or(nullptr);
}

PopupPlace FieldDialogs::beside(const SheetField& field, const BesideField& rule) const {
  return beside_field(screen_.geometry(), rule, window_scroll(sheet_), sheet_.settings.width, field.column,
                      field.line);
}

SheetField* FieldDialogs::new_field_dialog(std::int16_t column, std::int16_t line) {
  FieldMade made = sheet_.create_field(column, line, true);
  screen_.show_outcome(made.message());
  SheetField* field = made.value_or(nullptr);
  if (field == nullptr) return nullptr;
  bool kept = choose_field_type(*field) && edit_field_text(*field);
  if (kept && field->kind != FIELD_LITERAL) kept = choose_field_length(*field) && choose_field_flags(*field);
  if (kept && field->kind == FIELD_LITERAL && field->length == 0) kept = false;
  if (!kept) {
    screen_.show_outcome(sheet_.discard_field(field, true).message());
    return nullptr;
  }
  return field;
}

void FieldDialogs::edit_field_dialog(SheetField& field) {
  if (!edit_field_text(field)) return;
  if (field.kind != FIELD_LITERAL && choose_field_length(field)) choose_field_flags(field);
}

bool FieldDialogs::choose_field_type(SheetField& field) {
  const int initial = field.kind == FIELD_LITERAL ? 0 : (field.kind == FIELD_DATABASE ? 1 : 2);
  const PopupMenu menu{"Select field type", beside(field, FIELD_TYPE_MENU_PLACE), TYPE_MENU_ROWS, initial};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, TYPE_ITEMS);
  if (choice < 0) return false;
  field.kind = choice == 0 ? FIELD_LITERAL : choice == 1 ? FIELD_DATABASE : FIELD_COMPUTED;
  return true;
}

bool FieldDialogs::choose_computed(SheetField& field) {
  // Worked out on a copy: a step cancelled or refused leaves the field as it was.
  SheetField chosen = field;
  const LineSection section = sheet_.layout.section_of(field.line);
  std::array<MenuItem, COMPUTED_CHOICES.size()> values{};
  int initial = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = {COMPUTED_CHOICES[i].key, COMPUTED_CHOICES[i].entry};
    if (COMPUTED_CHOICES[i].computed == field.format.computed) initial = static_cast<int>(i);
  }
  const PopupMenu value_menu{"Select the value the report computes", beside(field, COMPUTED_MENU_PLACE),
                             static_cast<int>(values.size()) + 2, initial};
  const int value = run_popup_menu(screen_, view_.repaint(), value_menu, values);
  if (value < 0) return false;
  FieldFormat& f = chosen.format;
  f.computed = COMPUTED_CHOICES[static_cast<std::size_t>(value)].computed;
  f.scope = Scope::report;
  f.level = 0;
  if (!f.takes_field()) chosen.text = nullptr;
  if (f.takes_field() && !choose_field_name(chosen)) return false;
  if (f.has_scope()) {
    // The report, the page (a record's number counts in the report or a
    // group only) and the groups the sheet has.
    std::vector<MenuItem> scopes{SCOPE_ITEMS[0]};
    if (f.computed != Computed::record_number) scopes.push_back(SCOPE_ITEMS[1]);
    for (int level = 1; level <= sheet_.layout.group_levels(); ++level) {
      scopes.push_back(SCOPE_ITEMS[static_cast<std::size_t>(1 + level)]);
    }
    // The entry it was taken over before, or the one its line suggests.
    const int wanted = field.format.has_scope() && field.format.computed == f.computed ? scope_entry(field.format)
                                                                                       : default_scope(section);
    int start = 0;
    for (std::size_t i = 0; i < scopes.size(); ++i) {
      if (scopes[i].key == SCOPE_ITEMS[static_cast<std::size_t>(wanted)].key) start = static_cast<int>(i);
    }
    const PopupMenu scope_menu{"Select what it counts over", beside(field, SCOPE_MENU_PLACE),
                               static_cast<int>(scopes.size()) + 2, start};
    const int scope = run_popup_menu(screen_, view_.repaint(), scope_menu, scopes);
    if (scope < 0) return false;
    const int key = scopes[static_cast<std::size_t>(scope)].key;
    if (key == 'p') f.scope = Scope::page;
    if (key >= '1' && key <= '3') {
      f.scope = Scope::group;
      f.level = static_cast<std::uint8_t>(key - '0');
    }
  }
  // A value goes only where it has a meaning.
  if (Outcome refusal = computed_refusal(sheet_.layout, section, f); !refusal) {
    screen_.show_message(refusal.message());
    return false;
  }
  field.format = chosen.format;
  field.text = chosen.text;
  return true;
}

bool FieldDialogs::choose_field_name(SheetField& field) {
  const std::vector<MenuItem> names = name_menu(catalogue_.field_names());
  // A database without fields offers nothing to choose: the step counts as cancelled.
  if (names.empty()) return false;
  int initial = 0;
  for (int i = 0; i < catalogue_.field_count(); ++i) {
    if (catalogue_.field_name(i) == field.text) initial = i;
  }
  // At the window's top-left corner, moved only where it would leave the
  // terminal; it may cover the whole window, which is drawn afresh after it.
  const PopupMenu menu{
      "Select field name", {keep_inside(sheet_.settings.indent, menu_box_width(names), Terminal::COLUMNS), 0}, 0,
      initial};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, names);
  view_.draw_frame();
  view_.draw_sheet();
  if (choice < 0) return false;
  field.text = catalogue_.field_name(choice);
  return true;
}

bool FieldDialogs::edit_field_text(SheetField& field) {
  if (field.kind == FIELD_COMPUTED) return choose_computed(field);
  if (field.kind != FIELD_LITERAL) return choose_field_name(field);
  screen_.show_hint("Enter literal text to place in report");
  // The room, in cells, reaches the next field on the line or the sheet's
  // edge. On sheets wider than the screen it is bounded by the text buffer
  // and the prompt's own limit, and the prompt by the terminal's right edge.
  int room = sheet_.field_room(field) - field.column;
  int cells = std::min({room, LITERAL_TEXT_MAX, PROMPT_WIDTH_MAX});
  const WindowScroll scroll = window_scroll(sheet_);
  int column = std::max(scroll.screen_column(field.column), 0);
  int width = std::min(cells, Terminal::COLUMNS - column);
  if (cells < 1 || width < 1) return false;
  std::string buffer = field.text != nullptr ? field.text : "";
  const PromptSize size{width, cells * LITERAL_BYTES_PER_CELL + 1, cells};
  int key = run_prompt(screen_.term(), {column, scroll.screen_row(field.line)}, size, buffer, STANDARD_END_KEYS,
                       screen_.menu_colors(), screen_.help());
  view_.draw_row(scroll.window_row(field.line), sheet_.line_list(field.line));
  if (key == KEY_ESC || key < 0) return false;
  // A field is one line of the sheets file: a line end typed with Ctrl+V
  // could not be stored, so it is dropped.
  std::erase(buffer, '\n');

  // The old text goes first so that a full pool can still take the new one;
  // when the new one does not fit, the field keeps the old one. The editor
  // redraws the sheet after the dialog.
  std::optional<std::string> previous;
  if (field.text != nullptr) previous = field.text;
  sheet_.release_text(field.text);
  field.text = keep_text(buffer);
  if (field.text == nullptr) {
    if (previous) field.text = keep_text(*previous);
    return false;
  }
  field.length = static_cast<std::int16_t>(text_width(field.text));
  return true;
}

bool FieldDialogs::choose_field_length(SheetField& field) {
  const Geometry& g = screen_.geometry();
  const SheetSettings& s = sheet_.settings;
  screen_.show_hint("Use <- and -> to specify the field length");
  int visible = g.columns - s.indent;
  if (field.length + field.column > visible) {
    sheet_.left_column = static_cast<std::int16_t>(s.width - visible);
    view_.draw_sheet();
  }
  if (field.column < sheet_.left_column) {
    sheet_.left_column = 0;
    view_.draw_sheet();
  }
  const WindowScroll scroll = window_scroll(sheet_);
  const LengthBarPlace at{{scroll.screen_column(field.column), scroll.screen_row(field.line)},
                          {s.indent, g.status_row()}};
  const Settings& settings = screen_.settings();
  const LengthBarLook look{settings.colour(ColourSetting::menu_text), settings.colour(ColourSetting::browse_frame),
                           settings.colour(ColourSetting::background), screen_.help()};
  // The bar may grow to the next field or the sheet's edge, and no further
  // than the terminal's right edge.
  const int limit = std::min(sheet_.field_room(field), field.column + (Terminal::COLUMNS - at.start.column));
  LengthBarState state{std::max<int>(field.length, 0), limit - field.column};
  if (!run_length_bar(screen_.term(), at, look, state)) return false;
  field.length = static_cast<std::int16_t>(state.length);
  return true;
}

bool FieldDialogs::choose_field_flags(SheetField& field) {
  PopupMenu menu{"Set field flags", beside(field, FIELD_FLAGS_MENU_PLACE), 0, 3};
  bool done = false;
  for (;;) {
    const std::array<MenuItem, 4> items{{
        {'o', offset_text(field.flags)},
        {'f', (field.flags & FLAG_FILL) ? "Fill ........ [ON]" : "Fill ........ [OFF]"},
        {'t', (field.flags & FLAG_TRIM) ? "Trim ........ [ON] " : "Trim ........ [OFF]"},
        {KEY_ENTER, "      [DONE]       "},
    }};
    int choice = run_popup_menu(screen_, view_.repaint(), menu, items);
    if (choice < 0) break;
    menu.initial = choice;
    if (choice == 0) field.flags = next_offset(field.flags);
    if (choice == 1) field.flags = static_cast<std::int16_t>(field.flags ^ FLAG_FILL);
    if (choice == 2) field.flags = static_cast<std::int16_t>(field.flags ^ FLAG_TRIM);
    if (choice == 3) {
      done = true;
      break;
    }
  }
  view_.draw_rows(menu.place.window_row, menu.place.window_row + FLAGS_MENU_ROWS);
  return done;
}

}  // namespace mivo
