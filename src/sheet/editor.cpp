// The editor loop: scroll, redraw, status line, floating field, cursor, key.
#include "sheet/editor.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"
#include "sheet/sheet_commands.h"
#include "ui/popup_menu.h"

namespace mivo {
namespace {

// Runs the sheet editor as a loop: adjust the horizontal scroll, repaint what is marked, read a
// key, act on it. Key handling changes the cursor, the top line and the floating field in the
// shared sheet, and mostly sets bits in redraw_ rather than painting, so the next turn shows the
// result. A field picked up by copy or move floats with the cursor until it is placed or
// discarded.
constexpr std::string_view NORMAL_HINT = "[Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu";
constexpr std::string_view FLOATING_HINT = "Floating: [Arrow keys]=navigate, [ENTER]=place";

// The order matters: manipulate_field() switches on the index of the chosen item, so a new or
// moved entry needs its case changed too.
const std::array<MenuItem, 4> MANIPULATE_ITEMS{{
    {'e', "Edit field    [E]"},
    {'c', "Copy field    [C]"},
    {'m', "Move field    [M]"},
    {'d', "Delete field  [D]"},
}};

// The menu's box: four entries and the frame.
constexpr int MANIPULATE_MENU_ROWS = 6;

std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

void Editor::run_editor() {
  redraw_ = REDRAW_ALL;
  for (;;) {
    scroll_horizontally();
    redraw();
    if (!screen_.message_shown()) view_.draw_status_line();
    if (sheet_.floating != nullptr) {
      // The floating field takes the cursor's position on each turn, before the key is read.
      // place_floating() relies on this when it tests for overlap.
      sheet_.floating->column = sheet_.cursor_column;
      sheet_.floating->line = sheet_.cursor_line;
      view_.draw_field(*sheet_.floating);
    }
    Terminal& term = screen_.term();
    const WindowScroll scroll = window_scroll(sheet_);
    term.move(std::clamp(scroll.screen_column(sheet_.cursor_column), 0, Terminal::COLUMNS - 1),
              scroll.screen_row(sheet_.cursor_line));
    int key = term.read_key();
    // A message holds the status line's place until a key arrives, then the status line comes
    // back.
    if (screen_.message_shown()) view_.draw_status_line();
    // The floating field is not in the line's list, so drawing the row from that list wipes it
    // from the old position before the key moves the cursor.
    if (sheet_.floating != nullptr) view_.draw_row(cursor_window_row(), sheet_.line_list(sheet_.cursor_line));
    if (act(key)) return;
  }
}

void Editor::scroll_horizontally() {
  const SheetSettings& s = sheet_.settings;
  const int cursor = sheet_.cursor_column;
  const int visible = screen_.geometry().columns - s.indent;
  const int before = sheet_.left_column;
  int left = before;
  if (cursor < left) left = 0;
  // Shows the right end of the sheet: with a width of 100 and 78 visible columns, a cursor at 80
  // gives a left column of 22.
  if (cursor - left >= visible) left = s.width - visible;
  if (sheet_.floating != nullptr && sheet_.floating->length + cursor > visible) left = s.width - visible;
  // Those two positions cannot show the middle of a sheet wider than twice
  // the visible columns, nor the first columns under a negative indent. When
  // they leave the cursor cell off screen, scroll from where the view was
  // just far enough to show it.
  const int hidden_left = std::max(0, -static_cast<int>(s.indent));
  // A negative indent hides the first cells of the view: with -5, the first cell on screen is left
  // + 5.
  auto shows_cursor = [&](int l) { return cursor >= l + hidden_left && cursor < l + visible; };
  if (visible > 0 && !shows_cursor(left)) {
    left = before;
    if (cursor < left + hidden_left) left = cursor - hidden_left;
    // The cursor lands in the last visible column. With a width of 200, 78 visible columns and the
    // view at 0, a cursor at 78 first gives 122, which hides it; going back to 0 and scrolling
    // just enough gives 1.
    if (cursor >= left + visible) left = cursor - visible + 1;
  }
  sheet_.left_column = i16(left);
  if (left != before) redraw_ |= REDRAW_SHEET;
}

void Editor::redraw() {
  if (redraw_ == 0) return;
  if (redraw_ & REDRAW_FRAME) view_.draw_frame();
  if (redraw_ & REDRAW_HINT) screen_.show_hint(sheet_.floating != nullptr ? FLOATING_HINT : NORMAL_HINT);
  if (redraw_ & REDRAW_SHEET) view_.draw_sheet();
  redraw_ = 0;
}

// Works on int copies and stores them at the end, so an unknown key returns with nothing changed.
// Sideways moves wrap within the line, while up and down stop at the first and last line.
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
      // A floating field must fit whole: with a width of 80 and a length of 10, column 70 is the
      // last one, and a step right from there wraps to 0.
      if (floating != nullptr && floating->length + column > s.width) column = 0;
      if (column >= s.width) column = 0;
      break;
    case KEY_LEFT:
    case CTRL_B:
      --column;
      // The mirror of the wrap to the right: the same field goes from column 0 to 70. The max
      // keeps a field longer than the sheet at column 0.
      if (column < 0) column = std::max(0, floating != nullptr ? s.width - floating->length : s.width - 1);
      break;
    case KEY_HOME:
    case CTRL_A:
      column = 0;
      break;
    case KEY_DOWN:
    case CTRL_N:
      line = std::min(line + 1, SHEET_LINES - 1);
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
      line = std::min(line + page, SHEET_LINES - 1);
      top += page;
      // Line and top are limited separately, so near the end the cursor can change its row in the
      // window.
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

// Returns true only to leave the editor, which takes Esc or ":" with no field floating.
bool Editor::act(int key) {
  // Ctrl+D, "c" and "m" act on the field under the cursor, and only when none floats.
  auto under_cursor = [this] {
    return sheet_.floating == nullptr ? sheet_.field_at(sheet_.cursor_column, sheet_.cursor_line) : nullptr;
  };
  switch (key) {
    case KEY_ENTER:
      if (sheet_.floating != nullptr) {
        place_floating();
        // Needed even when placing is refused or succeeds alike: redraw() picks the hint by
        // whether a field still floats.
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
        screen_.show_outcome(sheet_.discard_field(sheet_.floating, false));
        return false;
      }
      // The question about abandoning is asked only when the menu returns true; otherwise editing
      // goes on.
      return main_menu_() && confirm_abandon(screen_, view_, sheet_);
    case CTRL_D:
      if (SheetField* field = under_cursor()) {
        screen_.show_outcome(sheet_.discard_field(field, true));
        view_.draw_row(cursor_window_row(), sheet_.line_list(sheet_.cursor_line));
      }
      return false;
    case 'c':
      if (SheetField* field = under_cursor()) pick_up(sheet_.copy_field(*field));
      return false;
    case 'm':
      if (SheetField* field = under_cursor()) pick_up(sheet_.unlink_field(field));
      return false;
    default:
      move_cursor(key);
      return false;
  }
}

// Shows the outcome's message first; without a field the editor's state stays as it was. Otherwise
// the field becomes the floating one, and the hint changes with it.
void Editor::pick_up(const FieldResult& picked) {
  screen_.show_outcome(picked.message);
  SheetField* field = picked.field;
  if (field == nullptr) return;
  sheet_.floating = field;
  const SheetSettings& s = sheet_.settings;
  // Moves the cursor left until the field fits: with a width of 80 and a length of 10, a cursor at
  // 75 goes to 70.
  if (field->length + sheet_.cursor_column > s.width) sheet_.cursor_column = i16(std::max(0, s.width - field->length));
  redraw_ |= REDRAW_HINT;
}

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
    case 1: pick_up(sheet_.copy_field(*field)); break;
    case 2: pick_up(sheet_.unlink_field(field)); break;
    case 3: screen_.show_outcome(sheet_.discard_field(field, true)); break;
    default: break;
  }
}

// Both checks come before the field is linked. A refusal returns with the field still floating, so
// the user can move on and try another place.
void Editor::place_floating() {
  SheetField* field = sheet_.floating;
  if (Sheet::spans_overlap(sheet_.line_list(sheet_.cursor_line), *field)) {
    screen_.show_message("Overlapping fields");
    return;
  }
  // A computed value goes only where it has a meaning.
  if (is_computed(*field)) {
    // The section is that of the line under the cursor, so the same value may be accepted on one
    // line and refused on another.
    const LineSection section = sheet_.layout.lines[static_cast<std::size_t>(sheet_.cursor_line)];
    std::string_view refusal = computed_refusal(sheet_.layout, section, field->format);
    if (!refusal.empty()) {
      screen_.show_message(refusal);
      return;
    }
  }
  sheet_.link_field(sheet_.cursor_line, field);
  view_.draw_row(cursor_window_row(), sheet_.line_list(sheet_.cursor_line));
  // Floating ends only once the line holds the field; from here the row is drawn with it from the
  // list.
  sheet_.floating = nullptr;
}

}  // namespace mivo
