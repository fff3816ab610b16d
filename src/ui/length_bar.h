// The length bar: a row of cells that the cursor keys grow and shrink, with
// its length shown as "L:%D" on the status line.
#pragma once

#include <cstdint>

#include "platform/terminal.h"
#include "ui/box.h"

namespace mivo {

// Everything a key can change: the bar's length.
struct LengthBarState {
  int length = 0;  // cells, from 0
  int room = 0;    // the bar grows only while it is shorter than this
};

enum class LengthBarStep {
  stay,       // an ignored key, or one that found the bar at its end
  shrunk,     // one cell less
  grown,      // one cell more
  accepted,   // Enter: the length is the answer
  cancelled,  // Escape or ":"
};

// Left and Ctrl+B shrink the bar down to 0 cells, Right and Ctrl+F grow it
// while it is shorter than its room.
LengthBarStep length_bar_step(LengthBarState& state, int key);

// Where the bar starts and where its length shows.
struct LengthBarPlace {
  Place start;
  Place status;
};

// The attributes of the bar's cells, of a cell that leaves the bar, and of
// the status text.
struct LengthBarLook {
  std::uint8_t bar = 0x07;
  std::uint8_t left = 0x07;
  std::uint8_t status = 0x07;
};

// The bar's cells as blanks in `bar`.
void draw_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, const LengthBarState& state);
// The one cell a step changed: the cell that left the bar, or the one that joined it.
void draw_length_step(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, const LengthBarState& state,
                      LengthBarStep step);
// "L:%D" at the status place, the rest of its row cleared in `status`.
void draw_length_status(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look,
                        const LengthBarState& state);

// Draws the bar and lets the user change it, the cursor just right of it,
// until Enter (true) or Escape (false); the state holds the length reached.
bool run_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, LengthBarState& state);

}  // namespace mivo
