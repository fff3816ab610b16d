// The editor loop: scroll, redraw, status line, floating field, cursor, key.
#include "edit/editor.h"

#include <algorithm>
#include <array>

#include "edit/sheet_commands.h"
#include "platform/keys.h"
#include "ui/popup_menu.h"

namespace mivo {
namespace {

constexpr std::string_view NORMAL_HINT = "[Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu";
constexpr std::string_view FLOATING_HINT = "Floating: [Arrow keys]=navigate, [ENTER]=place";

// manipulate_field() switches on the chosen entry's place in this array, not on its letter, so the
// order here and the cases there must change together.
const std::array<MenuItem, 5> MANIPULATE_ITEMS{{
    {'e', "Edit field    [E]"},
    {'c', "Copy field    [C]"},
    {'m', "Move field    [M]"},
    {'d', "Delete field  [D]"},
    {'f', "Format field  [F]"},
}};

// The menu's box: five entries and the frame.
constexpr int MANIPULATE_MENU_ROWS = 7;

constexpr std::string_view NOTHING_TO_UNDO = "Nothing to undo";
constexpr std::string_view NOTHING_TO_REDO = "Nothing to redo";

constexpr std::string_view NORMAL_KEYS[] = {
    "Arrow keys\tmove the cursor (Ctrl+F, B, N, P too)",
    "Home, Ctrl+A\tthe first column",
    "PgUp, PgDn\ta window up or down (Ctrl+T, V too)",
    "Enter\tedit the field; on an empty cell, make one",
    "c, m\tcopy or move the field under the cursor",
    "Ctrl+D\tdelete the field under the cursor",
    "u\tundo the last change to the sheet",
    "Ctrl+R\tredo what was undone",
    "Esc, :\tthe main menu",
    "Ctrl+L\tdraw the screen anew",
    "F1, ?\tthis help; Esc closes it",
};

constexpr std::string_view FLOATING_KEYS[] = {
    "Arrow keys\tcarry the field (Ctrl+F, B, N, P too)",
    "Home, PgUp/PgDn\tcarry it as they move the cursor",
    "Enter\tput the field down at the cursor",
    "Esc, :\tdrop it: a moved field is deleted, a copy",
    "\tthrown away; u then brings a moved field",
    "\tback where it was taken from",
    "F1, ?\tthis help; Esc closes it",
};

constexpr std::string_view MENU_HEADING = "The main menu (Esc):";

constexpr std::string_view WORDS[] = {
    "Sheet\ta report's layout, printed line by line",
    "\tfor each tagged record",
    "Text literal\ttext printed as it is typed",
    "Database field\teach record's value of that field",
    "Computed value\ta page number, count or total that the",
    "\treport works out",
};

// A help page's lines: the keys of a mode, the main menu's entries, the words.
std::vector<std::string_view> help_lines(std::span<const std::string_view> keys,
                                         std::span<const std::string_view> menu_help) {
  // The lines are views, not copies: the text behind menu_help has to outlive the page built from
  // it.
  std::vector<std::string_view> lines(keys.begin(), keys.end());
  if (!menu_help.empty()) {
    lines.push_back("");
    lines.push_back(MENU_HEADING);
    lines.insert(lines.end(), menu_help.begin(), menu_help.end());
  }
  lines.push_back("");
  lines.insert(lines.end(), std::begin(WORDS), std::end(WORDS));
  return lines;
}

// Positions are worked out in int, where a step past an edge cannot wrap, and are narrowed only
// when stored in the sheet.
std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

// The help pages are built from normal_lines_ and floating_lines_. Members are initialised in the
// order the class declares them, so the lines must be declared before the pages.
Editor::Editor(Screen& screen, Sheet& sheet, SheetView& view, FieldDialogs& dialogs, LayoutDialogs& layout_dialogs,
               SheetHistory& history, OpenMainMenu main_menu, std::span<const std::string_view> menu_help)
    : screen_(screen),
      sheet_(sheet),
      view_(view),
      dialogs_(dialogs),
      layout_dialogs_(layout_dialogs),
      history_(history),
      main_menu_(std::move(main_menu)),
      normal_lines_(help_lines(NORMAL_KEYS, menu_help)),
      floating_lines_(help_lines(FLOATING_KEYS, menu_help)),
      normal_help_{"Help: sheet editor", normal_lines_},
      floating_help_{"Help: a field floats", floating_lines_} {}

// Each round brings the screen up to date, waits for one key and lets act() carry it out. Methods
// that change something only set bits in redraw_; the drawing happens at the top of the next
// round.
void Editor::run_editor() {
  redraw_ = REDRAW_ALL;
  history_.start(sheet_);
  for (;;) {
    if (screen_.follow_terminal_size()) {
      keep_cursor_in_window();
      redraw_ = REDRAW_ALL;
    }
    // Scrolling comes before redraw(), since it may ask for the sheet to be drawn, and the
    // floating field is drawn after both, or the sheet would be painted over it.
    scroll_horizontally();
    redraw();
    if (!screen_.message_shown()) view_.draw_status_line();
    if (sheet_.floating != nullptr) {
      // The floating field takes the cursor's place anew each round. This is also the place that
      // place_floating() later tests for overlap and puts the field down at.
      sheet_.floating->column = sheet_.cursor_column;
      sheet_.floating->line = sheet_.cursor_line;
      view_.draw_field(*sheet_.floating);
    }
    Terminal& term = screen_.term();
    const WindowScroll scroll = window_scroll(sheet_);
    term.move(std::clamp(scroll.screen_column(sheet_.cursor_column), 0, Terminal::COLUMNS - 1),
              scroll.screen_row(sheet_.cursor_line));
    int key = term.read_key();
    // A message stands in for the status line until a key is pressed; only then is the status line
    // drawn again.
    if (screen_.message_shown()) view_.draw_status_line();
    // Repaints the row without the floating field, which is in no line's list. It must happen
    // before act(), while the cursor still names the row the field was drawn on.
    if (sheet_.floating != nullptr) view_.draw_row(cursor_window_row(), sheet_.line_list(sheet_.cursor_line));
    // A change begins with a key while no field floats and ends once none does.
    if (sheet_.floating == nullptr) change_from_ = cursor_place(sheet_);
    if (act(key)) return;
    // Nothing is recorded while a field floats, so picking a field up, carrying it over many keys
    // and putting it down make a single step, from the cursor's place before the first key to its
    // place after the last.
    if (sheet_.floating == nullptr) history_.record(sheet_, change_from_, cursor_place(sheet_));
  }
}

void Editor::undo(bool forward) {
  if (!(forward ? history_.redo(sheet_) : history_.undo(sheet_))) {
    screen_.show_message(forward ? NOTHING_TO_REDO : NOTHING_TO_UNDO);
    return;
  }
  // The settings may have changed with the fields: the edge bars move too.
  keep_cursor_in_window();
  redraw_ = REDRAW_ALL;
}

void Editor::keep_cursor_in_window() {
  const int rows = screen_.geometry().window_rows();
  const int line = sheet_.cursor_line;
  int top = sheet_.top_line;
  if (line < top) top = line;
  if (line >= top + rows) top = line - rows + 1;
  sheet_.top_line = i16(std::clamp(top, 0, std::max(SHEET_LINES - rows, 0)));
}

// Prefers two positions, the sheet's left edge and its right edge. With a width of 100, no indent
// and 80 visible columns, a cursor at 85 sets left to 20; going back to 15 sets it to 0 again.
void Editor::scroll_horizontally() {
  const SheetSettings& s = sheet_.settings;
  const int cursor = sheet_.cursor_column;
  const int visible = screen_.geometry().columns - s.indent;
  const int before = sheet_.left_column;
  int left = before;
  if (cursor < left) left = 0;
  if (cursor - left >= visible) left = s.width - visible;
  // A floating field should show its whole length, not just its first cell: with 80 visible
  // columns, 10 characters at column 75 would reach 85, so the view goes to the right edge.
  if (sheet_.floating != nullptr && sheet_.floating->length + cursor > visible) left = s.width - visible;
  // Those two positions cannot show the middle of a sheet wider than twice
  // the visible columns, nor the first columns under a negative indent. When
  // they leave the cursor cell off screen, scroll from where the view was
  // just far enough to show it.
  const int hidden_left = std::max(0, -static_cast<int>(s.indent));
  // With 80 screen columns and an indent of -5, visible is 85, but the first 5 of those columns
  // lie left of the screen. A column counts as shown only from l + 5 to l + 84.
  auto shows_cursor = [&](int l) { return cursor >= l + hidden_left && cursor < l + visible; };
  // When the indent takes up the whole screen no position can show the cursor, so none is looked
  // for.
  if (visible > 0 && !shows_cursor(left)) {
    // With a width of 200, 80 visible columns, no indent and the view at 0, a cursor at 100 first
    // gives 120, which hides it. Starting again from 0 gives 21, and columns 21 to 100 show.
    left = before;
    if (cursor < left + hidden_left) left = cursor - hidden_left;
    if (cursor >= left + visible) left = cursor - visible + 1;
  }
  sheet_.left_column = i16(left);
  if (left != before) redraw_ |= REDRAW_SHEET;
}

void Editor::redraw() {
  if (redraw_ == 0) return;
  if (redraw_ & REDRAW_FRAME) view_.draw_frame();
  // The hint is chosen by the state at drawing time, so code that starts or ends a field's
  // floating needs only to set REDRAW_HINT.
  if (redraw_ & REDRAW_HINT) screen_.show_hint(sheet_.floating != nullptr ? FLOATING_HINT : NORMAL_HINT);
  if (redraw_ & REDRAW_SHEET) view_.draw_sheet();
  redraw_ = 0;
}

// Works on copies of the cursor and the top line and stores them together at the end, so a key
// that is no movement returns with the sheet untouched. Columns wrap round at the edges, while
// lines stop at the first and last.
void Editor::move_cursor(int key) {
  const SheetSettings& s = sheet_.settings;
  const int window_rows = screen_.geometry().window_rows();
  const int page = screen_.geometry().page_lines();
  const SheetField* floating = sheet_.floating;
  int column = sheet_.cursor_column;
  int line = sheet_.cursor_line;
  int top = sheet_.top_line;
  switch (key) {
    case KEY_RIGHT:
    case CTRL_F:
      ++column;
      // A floating field wraps while it still fits: with a width of 80 and a length of 10, column
      // 70 is the last one, and a step right from there would reach 81 and goes to 0.
      if (floating != nullptr && floating->length + column > s.width) column = 0;
      if (column >= s.width) column = 0;
      break;
    case KEY_LEFT:
    case CTRL_B:
      --column;
      // The counterpart of the wrap to the right: from column 0 a field of 10 in a width of 80
      // goes to 70, and the bare cursor to 79. The maximum keeps a field longer than the sheet at
      // column 0.
      if (column < 0) column = std::max(0, floating != nullptr ? s.width - floating->length : s.width - 1);
      break;
    case KEY_HOME:
    case CTRL_A:
      column = 0;
      break;
    case KEY_DOWN:
    case CTRL_N:
      line = std::min(line + 1, SHEET_LINES - 1);
      // The cursor moved by one line at most, so a window that held it before needs to move by
      // only one as well.
      if (line - top >= window_rows) {
        ++top;
        redraw_ |= REDRAW_SHEET | REDRAW_HINT;
      }
      break;
    case KEY_UP:
    case CTRL_P:
      line = std::max(line - 1, 0);
      if (line < top) {
        --top;
        redraw_ |= REDRAW_SHEET | REDRAW_HINT;
      }
      break;
    case KEY_PGDN:
    case CTRL_V:
      // The cursor and the window move by the same page, so the cursor keeps its row on the screen
      // until one of them meets its limit.
      line = std::min(line + page, SHEET_LINES - 1);
      top += page;
      if (top >= SHEET_LINES - page) top = SHEET_LINES - page - 1;
      redraw_ |= REDRAW_SHEET | REDRAW_HINT;
      break;
    case KEY_PGUP:
    case CTRL_T:
      line = std::max(line - page, 0);
      top = std::max(top - page, 0);
      redraw_ |= REDRAW_SHEET | REDRAW_HINT;
      break;
    default:
      return;
  }
  sheet_.cursor_column = i16(column);
  sheet_.cursor_line = i16(line);
  sheet_.top_line = i16(top);
}

// Carries out one key. True means that the editor is to end, which only the main menu can bring
// about; keys with no meaning of their own here go on to move_cursor().
bool Editor::act(int key) {
  // In a window too low for them, the dialogs and menus these keys open
  // reach below it, where only a whole new screen repaints.
  if (screen_.geometry().lowered() && (key == KEY_ENTER || key == KEY_ESC || key == ':')) redraw_ = REDRAW_ALL;
  // Ctrl+D, "c" and "m" act on the field under the cursor, and only when none floats.
  auto under_cursor = [this] {
    return sheet_.floating == nullptr ? sheet_.field_at(sheet_.cursor_column, sheet_.cursor_line) : nullptr;
  };
  switch (key) {
    case KEY_ENTER:
      if (sheet_.floating != nullptr) {
        // Placing may be refused, and the field then goes on floating. The hint is redrawn either
        // way and shows whichever mode holds afterwards.
        place_floating();
        redraw_ |= REDRAW_HINT;
      } else {
        manipulate_field(sheet_.cursor_column, sheet_.cursor_line);
        sheet_.modified = true;
        redraw_ |= REDRAW_SHEET | REDRAW_HINT;
      }
      return false;
    case CTRL_L:
      redraw_ = REDRAW_ALL;
      return false;
    case KEY_ESC:
    case ':':
      redraw_ |= REDRAW_SHEET | REDRAW_HINT;
      if (sheet_.floating != nullptr) {
        // A picked-up field that is dropped is gone: a copy is thrown away,
        // a moved field leaves the sheet. Discarding it ends its floating.
        screen_.show_outcome(sheet_.discard_field(sheet_.floating, false).message());
        // Esc does one thing at a time: with a field floating it only drops the field, and another
        // Esc is needed to reach the main menu.
        return false;
      }
      // Both must agree before the editor ends: confirm_abandon() is asked only when the menu
      // returned true, and if it returns false the editing goes on.
      return main_menu_() && confirm_abandon(screen_, view_, sheet_);
    case CTRL_D:
      if (SheetField* field = under_cursor()) {
        screen_.show_outcome(sheet_.discard_field(field, true).message());
        view_.draw_row(cursor_window_row(), sheet_.line_list(sheet_.cursor_line));
      }
      return false;
    case 'c':
      // The original stays in its line while the copy floats. The false marks it as a copy, so
      // moved_floating_from() reports no origin for it.
      if (SheetField* field = under_cursor()) pick_up(sheet_.copy_field(*field), false);
      return false;
    case 'm':
      if (SheetField* field = under_cursor()) pick_up(sheet_.unlink_field(field), true);
      return false;
    case 'u':
    case CTRL_R:
      // A floating field is a change half made and not yet recorded, so undo and redo wait until
      // it has been put down or dropped.
      if (sheet_.floating == nullptr) undo(key == CTRL_R);
      return false;
    case KEY_F1:
    case '?':
      screen_.show_help(help_page());
      return false;
    default:
      move_cursor(key);
      return false;
  }
}

// Takes the result of copy_field() or unlink_field(), shows its message and makes the field float.
// When there is no field, it returns before changing any state.
void Editor::pick_up(const FieldMade& picked, bool moved) {
  screen_.show_outcome(picked.message());
  SheetField* field = picked.value_or(nullptr);
  if (field == nullptr) return;
  sheet_.floating = field;
  // The origin has to be kept now, because run_editor() overwrites the field's own column and line
  // with the cursor's in the next round.
  picked_from_ = {field->column, field->line};
  picked_moved_ = moved;
  const SheetSettings& s = sheet_.settings;
  // Pulls the cursor left until the field fits: with a width of 80, a field of 10 taken at column
  // 75 moves the cursor to 70. One longer than the sheet starts at column 0.
  if (field->length + sheet_.cursor_column > s.width) sheet_.cursor_column = i16(std::max(0, s.width - field->length));
  redraw_ |= REDRAW_HINT;
}

// On an empty cell this goes straight to making a new field; the menu opens only over an existing
// one.
void Editor::manipulate_field(std::int16_t column, std::int16_t line) {
  SheetField* field = sheet_.field_at(column, line);
  if (field == nullptr) {
    dialogs_.new_field_dialog(column, line);
    return;
  }
  const PopupMenu menu{"Manipulate field at cursor position",
                       beside_field(screen_.geometry(), MANIPULATE_MENU_PLACE, window_scroll(sheet_),
                                    sheet_.settings.width, field->column, field->line),
                       MANIPULATE_MENU_ROWS};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, MANIPULATE_ITEMS);
  switch (choice) {
    case 0: dialogs_.edit_field_dialog(*field); break;
    case 1: pick_up(sheet_.copy_field(*field), false); break;
    case 2: pick_up(sheet_.unlink_field(field), true); break;
    case 3: screen_.show_outcome(sheet_.discard_field(field, true).message()); break;
    case 4: layout_dialogs_.format_field(*field); break;
    default: break;
  }
}

std::optional<Editor::Origin> Editor::moved_floating_from() const {
  // picked_moved_ keeps its value after the field has been put down or dropped, so it means
  // something only while a field floats; hence the test of floating first.
  if (sheet_.floating == nullptr || !picked_moved_) return std::nullopt;
  return picked_from_;
}

// Puts the floating field into the cursor's line. Each refusal returns with the field still
// floating, so it can be carried on to another place.
void Editor::place_floating() {
  SheetField* field = sheet_.floating;
  if (Sheet::spans_overlap(sheet_.line_list(sheet_.cursor_line), *field)) {
    screen_.show_message("Overlapping fields");
    return;
  }
  // A computed value goes only where it has a meaning.
  if (is_computed(*field)) {
    const LineSection section = sheet_.layout.lines[static_cast<std::size_t>(sheet_.cursor_line)];
    // Whether a computed value has a meaning depends on the section its line belongs to, so it is
    // judged by the cursor's line at each placing, not once when the field is picked up.
    if (Outcome refusal = computed_refusal(sheet_.layout, section, field->format); !refusal) {
      screen_.show_message(refusal.message());
      return;
    }
  }
  // The field joins the line's list before the row is drawn, so that it shows there as part of the
  // sheet. Clearing floating then lets run_editor() record the finished change.
  sheet_.link_field(sheet_.cursor_line, field);
  view_.draw_row(cursor_window_row(), sheet_.line_list(sheet_.cursor_line));
  sheet_.floating = nullptr;
}

}  // namespace mivo
