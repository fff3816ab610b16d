// A cell and a box on the screen, and the framed box that menu windows and form dialogs draw first.
#pragma once

#include <cstdint>

#include "platform/terminal.h"
#include "ui/colors.h"

namespace mivo {

// A cell of the screen: where a widget starts.
struct Place {
  int column = 0;
  int row = 0;
};

// A box on the screen, frame included; column and row are its top-left corner.
struct Box {
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;
};

// Fills every row of the box with blanks in `interior`, then draws the frame
// in `frame`: the top line, the two sides row by row, the bottom line. Cells
// outside the terminal grid are skipped; a box narrower or lower than two
// cells is cut to its size.
void draw_box(Terminal& term, const Box& box, std::uint8_t interior, std::uint8_t frame,
              const BorderChars& border);

}  // namespace mivo
