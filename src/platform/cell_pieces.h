// A character position cut into the pieces a terminal library places one by
// one, each at the C library's width of its first character.
#pragma once

#include <array>
#include <cstddef>

#include "platform/screen_char.h"

namespace mivo {

// One character with the characters the terminal draws into its cells.
struct CellPiece {
  std::array<char32_t, 1 + ScreenChar::JOINED_MAX> chars{};  // 0 after the last
  int width = 0;  // the cells the terminal library moves on by
};

// What a position is written as: its pieces one after another, then blanks
// up to its cells; or, when that cannot take exactly its cells, nothing
// (`shown` false) and the caller shows "?" in each cell.
struct CellPlan {
  std::array<CellPiece, 1 + ScreenChar::JOINED_MAX> pieces{};
  std::size_t count = 0;
  int blanks = 0;
  bool shown = false;
};

// The C library's cells for a character: 0 for one drawn into the cells of
// the one before, -1 for one it cannot show.
using CharCells = int (*)(char32_t);

// Cuts the position where its next character takes cells of its own, so
// that a syllable with a spacing vowel sign or a flag's two halves go to
// their own cells as the C library counts them; a character after a
// zero-width joiner stays in the piece of the emoji before it, which
// terminals draw the sequence in. The emoji variation selector and skin
// tone modifiers, whose cells terminals disagree on, are left out, and a
// position that comes out narrower than its cells is followed by blanks: a
// keycap shows as its digit in an enclosing keycap and a blank.
CellPlan plan_cells(const ScreenChar& c, CharCells cells_of);

}  // namespace mivo
