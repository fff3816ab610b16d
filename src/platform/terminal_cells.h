// The cells of the grid as a terminal keeps them, for the terminals that
// remember what they show.
#pragma once

#include <array>
#include <cstdint>

#include "platform/terminal.h"

namespace mivo {

using TerminalRow = std::array<TerminalCell, Terminal::COLUMNS>;

// Puts the character into the row from the column (on the row) on, as a
// terminal shows it: a wide character takes the next cell too, and the other
// half of a wide character it writes over becomes a blank.
void put_in_row(TerminalRow& row, int column, const ScreenChar& c, std::uint8_t attr);
// Blanks the row in attr from the column (0 when negative) to its end; a
// wide character that starts left of that loses its second half.
void clear_row_from(TerminalRow& row, int column, std::uint8_t attr);

}  // namespace mivo
