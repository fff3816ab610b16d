// Writing into a row of remembered cells.
#include "platform/terminal_cells.h"

namespace mivo {
namespace {

TerminalCell& at(TerminalRow& row, int x) { return row[static_cast<std::size_t>(x)]; }

}  // namespace

void split_wide_at(TerminalRow& row, int column) {
  if (column <= 0 || column >= Terminal::COLUMNS || at(row, column).ch != WIDE_TAIL) return;
  for (int x = column - 1; x >= 0; --x) {
    const bool tail = at(row, x).ch == WIDE_TAIL;
    at(row, x).ch = U' ';
    if (!tail) return;
  }
}

void put_in_row(TerminalRow& row, int column, const ScreenChar& c, std::uint8_t attr) {
  const int width = c.width > 1 ? c.width : 1;
  // The parts of wide characters this one writes over, left and right of it.
  split_wide_at(row, column);
  for (int x = column + width; x < Terminal::COLUMNS && at(row, x).ch == WIDE_TAIL; ++x) at(row, x).ch = U' ';
  at(row, column) = TerminalCell{c, attr};
  for (int x = column + 1; x < column + width && x < Terminal::COLUMNS; ++x) at(row, x) = TerminalCell{WIDE_TAIL, attr};
}

void clear_row_from(TerminalRow& row, int column, std::uint8_t attr) {
  const int first = column < 0 ? 0 : column;
  if (first >= Terminal::COLUMNS) return;
  split_wide_at(row, first);
  for (int x = first; x < Terminal::COLUMNS; ++x) at(row, x) = TerminalCell{U' ', attr};
}

}  // namespace mivo
