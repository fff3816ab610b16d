// Writing texts cell by cell.
#include "ui/put_text.h"

#include <algorithm>

#include "text/text_cells.h"

namespace mivo {

// Characters go to the terminal one position at a time, as cell_at splits the text, and a running
// column decides whether each is skipped, blanked or put. put_padded hands the cell count returned
// by put_clipped to put_blanks, so text and blanks meet without a gap. The colour is not set here:
// the caller chooses the attribute first.
int put_clipped(Terminal& term, int column, int row, std::string_view text, int cells) {
  if (row < 0 || row >= Terminal::ROWS || cells <= 0) return 0;
  // The first column past what may be written, on the grid and in the limit.
  const int end = cells > Terminal::COLUMNS - column ? Terminal::COLUMNS : column + cells;
  if (column >= 0 && column < Terminal::COLUMNS) term.move(column, row);
  bool placed = column >= 0;
  int x = column;
  for (std::size_t at = 0; at < text.size() && x < end;) {
    const TextCell cell = cell_at(text, at);
    at += cell.bytes;
    const int width = cell.width;
    if (width == 0) continue;
    if (x + width <= 0) {
      x += width;
      continue;
    }
    if (!placed) {
      term.move(std::max(x, 0), row);
      placed = true;
    }
    if (x < 0 || x + width > end) {
      for (int c = std::max(x, 0); c < std::min(x + width, end); ++c) term.put_char(U' ');
    } else {
      term.put_char(cell.shown);
    }
    x += width;
  }
  // A wide character cut at the limit leaves x past end, so the smaller one counts: two wide
  // characters from column 0 with 3 cells end at x 4 and return 3.
  return std::min(x, end) - column;
}

void put_padded(Terminal& term, int column, int row, std::string_view text, int cells) {
  const int used = put_clipped(term, column, row, text, cells);
  put_blanks(term, column + used, row, cells - used);
}

void put_blanks(Terminal& term, int column, int row, int count) {
  if (row < 0 || row >= Terminal::ROWS) return;
  const int first = std::max(column, 0);
  const int end = count > Terminal::COLUMNS - column ? Terminal::COLUMNS : column + count;
  if (first >= end) return;
  term.move(first, row);
  for (int c = first; c < end; ++c) term.put_char(U' ');
}

}  // namespace mivo
