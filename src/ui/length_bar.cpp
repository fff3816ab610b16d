// The length bar's keys and drawing.
#include "ui/length_bar.h"

#include <algorithm>
#include <string>

#include "config/format.h"
#include "platform/keys.h"
#include "ui/screen.h"

namespace mivo {

// Lets the user set a length by growing or shrinking a bar one cell at a time. The run function
// paints the whole bar once, then repeats status, cursor and key. Each key changes the state
// first, and the step returned tells the drawing which single cell to repaint from the new length.
LengthBarStep length_bar_step(LengthBarState& state, int key) {
  switch (key) {
    case KEY_LEFT:
    case CTRL_B:
      if (state.length == 0) return LengthBarStep::stay;
      --state.length;
      return LengthBarStep::shrunk;
    case KEY_RIGHT:
    case CTRL_F:
      // Also stops a bar that starts out longer than its room; it can still shrink.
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

void draw_length_step(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, const LengthBarState& state,
                      LengthBarStep step) {
  if (step == LengthBarStep::shrunk) {
    term.set_attribute(look.left);
    // The length is already reduced: going from 5 to 4, the cell that left is at offset 4.
    put_blanks(term, at.start.column + state.length, at.start.row, 1);
  } else if (step == LengthBarStep::grown) {
    term.set_attribute(look.bar);
    // The length already counts the new cell: going from 4 to 5, it is at offset 4, hence the
    // minus one.
    put_blanks(term, at.start.column + state.length - 1, at.start.row, 1);
  }
}

void draw_length_status(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look,
                        const LengthBarState& state) {
  term.move(std::max(at.status.column, 0), at.status.row);
  term.set_attribute(look.status);
  if (at.status.column < Terminal::COLUMNS) term.clear_to_end_of_row();
  put_clipped(term, at.status.column, at.status.row, format_text("L:%D", {static_cast<std::int16_t>(state.length)}));
}

bool run_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, LengthBarState& state) {
  draw_length_bar(term, at, look, state);
  for (;;) {
    draw_length_status(term, at, look, state);
    // A bar that reaches the right edge would put the cursor one column off the grid, so it stays
    // on the last column.
    term.move(std::clamp(at.start.column + state.length, 0, Terminal::COLUMNS - 1), at.start.row);
    const LengthBarStep step = length_bar_step(state, term.read_key());
    if (step == LengthBarStep::accepted) return true;
    // The state keeps the changed length here too, so a caller that wants the old one must have
    // saved it.
    if (step == LengthBarStep::cancelled) return false;
    draw_length_step(term, at, look, state, step);
  }
}

}  // namespace mivo
