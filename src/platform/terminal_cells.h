// The cells of the grid as a terminal keeps them, for the terminals that
// remember what they show.
#pragma once

#include <array>
#include <cstdint>

#include "platform/terminal.h"

namespace mivo {

using TerminalRow = std::array<TerminalCell, Terminal::COLUMNS>;

// Puts the character into the row from the column (on the row) on, as a
// terminal shows it: a wide character takes the cells after its first too,
// which hold WIDE_TAIL, and what is left of a wide character it writes over
// becomes blanks.
void put_in_row(TerminalRow& row, int column, const ScreenChar& c, std::uint8_t attr);
// Makes blanks of the part left of the column of a wide character that
// covers the column's cell, before that cell is written.
void split_wide_at(TerminalRow& row, int column);
// Blanks the row in attr from the column (0 when negative) to its end; a
// wide character that starts left of that loses the rest of it.
void clear_row_from(TerminalRow& row, int column, std::uint8_t attr);

}  // namespace mivo
