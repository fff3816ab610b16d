// The length bar: a row of cells that the cursor keys grow and shrink and
// digits set, with its length shown as "L:%D" on the status line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/terminal.h"
#include "ui/box.h"
#include "ui/help.h"

namespace mivo {

// Everything a key can change: the bar's length, and the digits typed.
struct LengthBarState {
  int length = 0;  // cells, from 0
  int room = 0;    // the bar grows only while it is shorter than this
  // The digits typed since the last arrow key, when some were; the length
  // is their number, or the room when that is less.
  std::optional<std::string> typed{};

  // The typed number was more than the room, which the length stops at.
  bool stopped_at_room() const;
};

enum class LengthBarStep {
  stay,       // an ignored key, or one that found the bar at its end
  shrunk,     // one cell less
  grown,      // one cell more
  typed,      // a digit typed or taken back: the length is their number
  accepted,   // Enter: the length is the answer
  cancelled,  // Escape or ":"
};

// The digits the bar takes: a bar is never that long, and more would say
// nothing the room does not.
constexpr std::size_t LENGTH_DIGITS_MAX = 4;

// Left and Ctrl+B shrink the bar down to 0 cells, Right and Ctrl+F grow it
// while it is shorter than its room. A digit types the length: the first
// digit after the bar was opened or an arrow key was used starts a new
// number, the next ones follow it. Backspace takes the last digit back (of
// the number shown when none was typed); with none left the length is 0.
LengthBarStep length_bar_step(LengthBarState& state, int key);

// Where the bar starts and where its length shows.
struct LengthBarPlace {
  Place start;
  Place status;
};

// The attributes of the bar's cells, of a cell that leaves the bar, and of
// the status text; and where F1 goes.
struct LengthBarLook {
  std::uint8_t bar = 0x07;
  std::uint8_t left = 0x07;
  std::uint8_t status = 0x07;
  WidgetHelp help{};
};

// What the length bar's keys do.
extern const HelpPage LENGTH_BAR_HELP;

// The bar's cells as blanks in `bar`.
void draw_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, const LengthBarState& state);
// The cells a step changed, from a bar of `before` cells to the state's:
// the cells that left it in `left`, those that joined it in `bar`.
void draw_length_change(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, int before,
                        const LengthBarState& state);
// "L:%D" at the status place, the rest of its row cleared in `status`; when
// a typed number stopped at the room, "L:%D (room %D)".
void draw_length_status(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look,
                        const LengthBarState& state);

// Draws the bar and lets the user change it, the cursor just right of it,
// until Enter (true) or Escape (false); the state holds the length reached.
// F1 shows the help (LENGTH_BAR_HELP unless it gives a page).
bool run_length_bar(Terminal& term, const LengthBarPlace& at, const LengthBarLook& look, LengthBarState& state);

}  // namespace mivo
