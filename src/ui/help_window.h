// The help window: a page of help in a framed box over the screen, scrolled
// when it is longer than the box, and what it covered put back when it closes.
#pragma once

#include <cstdint>

#include "platform/terminal.h"
#include "ui/box.h"
#include "ui/colors.h"
#include "ui/help.h"

namespace mivo {

// The box and its lines in color-helpframe, the texts in color-helptext,
// the keys in color-helpkey.
struct HelpLook {
  std::uint8_t frame = 0x30;
  std::uint8_t text = 0x31;
  std::uint8_t key = 0x34;
  BorderChars border;
};

// Everything a key can change: the first line shown.
struct HelpState {
  int first = 0;
  int lines = 0;    // of the page
  int visible = 0;  // rows of the box for lines
};

enum class HelpStep { stay, scrolled, closed };

// Up and Down (Ctrl+P, Ctrl+N) scroll a line, Page Up and Page Down
// (Ctrl+T, Ctrl+V) a box less one line, Home and End to either end, never
// past the last line; Escape, Enter and F1 close the window.
HelpStep help_step(HelpState& state, int key);

// The box the page takes in the area: as wide as its widest line and as high
// as its lines need with the frame, no larger than the area, centred in it.
Box help_box(const Box& area, const HelpPage& page);

// Shows the page in help_box with the title in the frame's top line and the
// keys that close and scroll it in the bottom line, until a key closes it.
// Then every cell it covered shows what it showed before (the terminal's
// read_cell), and the write position and the attribute are as they were.
void run_help_window(Terminal& term, const Box& area, const HelpLook& look, const HelpPage& page);

}  // namespace mivo
