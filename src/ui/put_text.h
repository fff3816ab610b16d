// Writing texts into the terminal's cells by the text rule: one character
// position after another, cut to the grid and to a number of cells.
#pragma once

#include <climits>
#include <string_view>

#include "platform/terminal.h"

namespace mivo {

// No limit but the grid's edges.
constexpr int NO_CELL_LIMIT = INT_MAX;

// Writes the text from (column, row) on, as far as `cells` cells from the
// column and no further than the grid's edges; a wide character cut at an
// edge or at the limit shows as blanks in the cells it would cover, never as
// half a character. Returns the cells the text takes from the column, at
// most `cells`, counting those cut off left of the grid.
int put_clipped(Terminal& term, int column, int row, std::string_view text, int cells = NO_CELL_LIMIT);

// The text cut to `cells` cells as put_clipped writes it, then blanks up to
// `cells` cells from the column.
void put_padded(Terminal& term, int column, int row, std::string_view text, int cells);

// `count` blanks from (column, row) on, inside the grid.
void put_blanks(Terminal& term, int column, int row, int count);

}  // namespace mivo
