// The length bar's keys and drawing.
#include "ui/length_bar.h"

#include <algorithm>
#include <string>

#include "config/format.h"
#include "config/number.h"
#include "platform/keys.h"
#include "ui/screen.h"

namespace mivo {
namespace {

// Lets the user set a length with arrow keys or digits, keeping the change of state apart from the
// drawing. run_length_bar draws the whole bar once; then, for each key, length_bar_step changes
// the state and draw_length_change repaints just the cells that differ. The optional digit string
// links the two ways of entry: digits and Backspace derive the length from it, while the arrow
// keys drop it.
constexpr std::string_view LENGTH_BAR_HELP_LINES[] = {
    "Right, Ctrl+F\tone cell longer",
    "Left, Ctrl+B\tone cell shorter",
    "0 to 9\ttype the length; the bar follows",
    "Backspace\ttake the last digit back",
    "Enter\taccept the length",
    "Esc, :\tcancel; the field keeps its length",
    "F1\tthis help; Esc closes it",
    "The bar stops at the next field or the sheet's edge.",
};

// Backspace can leave an empty string, which counts as 0 without reaching parse_decimal.
int typed_number(const std::string& digits) { return digits.empty() ? 0 : parse_decimal(digits); }

// The length the digits ask for, stopped at the room.
void follow_digits(LengthBarState& s) { s.length = std::min(typed_number(*s.typed), std::max(s.room, 0)); }

}  // namespace

const HelpPage LENGTH_BAR_HELP{"Help: field length", LENGTH_BAR_HELP_LINES};

// Holds only while typed digits are kept: with a room of 20, a typed 50 counts but a typed 20 does
// not.
bool LengthBarState::stopped_at_room() const { return typed && typed_number(*typed) > room; }

LengthBarStep length_bar_step(LengthBarState& state, int key) {
  if (key >= '0' && key <= '9') {
    if (!state.typed) state.typed.emplace();
    // Leading zeros use up the limit too, so after 0005 a further digit is ignored.
    if (state.typed->size() >= LENGTH_DIGITS_MAX) return LengthBarStep::stay;
    *state.typed += static_cast<char>(key);
    follow_digits(state);
    return LengthBarStep::typed;
  }
  switch (key) {
    case KEY_BACKSPACE:
      // With no digits typed, the shown length becomes the string: 12 turns into "1", and the
      // length into 1.
      if (!state.typed) state.typed = std::to_string(state.length);
      if (state.typed->empty()) return LengthBarStep::stay;
      state.typed->pop_back();
      follow_digits(state);
      return LengthBarStep::typed;
    case KEY_LEFT:
    case CTRL_B:
      // Dropped even when the bar cannot move, so the next digit starts a new number.
      state.typed.reset();
      if (state.length == 0) return LengthBarStep::stay;
      --state.length;
      return LengthBarStep::shrunk;
    case KEY_RIGHT:
    case CTRL_F:
      state.typed.reset();
      if (state.length >= state.room) return LengthBarStep::stay;
      ++state.length;
      return LengthBarStep::grown;
    case KEY_ESC:
    case ':':
      return LengthBarStep::cancelled;
    case KEY_ENTER:
      return LengthBarStep::accepted;
    default:
      return LengthBarStep::stay;
  }
}

void draw_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, const LengthBarState& state) {
  term.set_attribute(look.bar);
  put_blanks(term, at.start.column, at.start.row, state.length);
}

void draw_length_change(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, int before,
                        const LengthBarState& state) {
  // Going from 5 cells to 3 repaints two cells from the start column + 3; equal lengths draw
  // nothing.
  if (state.length < before) {
    term.set_attribute(look.left);
    put_blanks(term, at.start.column + state.length, at.start.row, before - state.length);
  } else if (state.length > before) {
    term.set_attribute(look.bar);
    put_blanks(term, at.start.column + before, at.start.row, state.length - before);
  }
}

void draw_length_status(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look,
                        const LengthBarState& state) {
  term.move(std::max(at.status.column, 0), at.status.row);
  term.set_attribute(look.status);
  if (at.status.column < Terminal::COLUMNS) term.clear_to_end_of_row();
  const auto n = [](int v) { return static_cast<std::int16_t>(v); };
  const std::string text = state.stopped_at_room() ? format_text("L:%D (room %D)", {n(state.length), n(state.room)})
                                                   : format_text("L:%D", {n(state.length)});
  put_clipped(term, at.status.column, at.status.row, text);
}

bool run_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, LengthBarState& state) {
  draw_length_bar(term, at, look, state);
  for (;;) {
    draw_length_status(term, at, look, state);
    // Drawing the status moved the cursor, so it is put back on each turn; the clamp keeps it on
    // the grid when the bar reaches the right edge.
    term.move(std::clamp(at.start.column + state.length, 0, Terminal::COLUMNS - 1), at.start.row);
    const int key = term.read_key();
    if (key == KEY_F1 && look.help.available()) {
      look.help.show(LENGTH_BAR_HELP);
      continue;
    }
    // Taken before the step, which overwrites the length that draw_length_change compares with.
    const int before = state.length;
    const LengthBarStep step = length_bar_step(state, key);
    if (step == LengthBarStep::accepted) return true;
    if (step == LengthBarStep::cancelled) return false;
    draw_length_change(term, at, look, before, state);
  }
}

}  // namespace mivo
