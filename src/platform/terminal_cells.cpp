// Writing into a row of remembered cells.
#include "platform/terminal_cells.h"

namespace mivo {

void put_in_row(TerminalRow& row, int column, const ScreenChar& c, std::uint8_t attr) {
  const int width = c.width == 2 ? 2 : 1;
  const auto at = [&row](int x) -> TerminalCell& { return row[static_cast<std::size_t>(x)]; };
  if (at(column).ch == WIDE_TAIL && column > 0) at(column - 1).ch = U' ';
  const int last = column + width - 1;
  if (last + 1 < Terminal::COLUMNS && at(last + 1).ch == WIDE_TAIL) at(last + 1).ch = U' ';
  at(column) = TerminalCell{c, attr};
  if (width == 2 && column + 1 < Terminal::COLUMNS) at(column + 1) = TerminalCell{WIDE_TAIL, attr};
}

void clear_row_from(TerminalRow& row, int column, std::uint8_t attr) {
  const int first = column < 0 ? 0 : column;
  if (first >= Terminal::COLUMNS) return;
  const auto at = [&row](int x) -> TerminalCell& { return row[static_cast<std::size_t>(x)]; };
  if (first > 0 && at(first).ch == WIDE_TAIL) at(first - 1).ch = U' ';
  for (int x = first; x < Terminal::COLUMNS; ++x) at(x) = TerminalCell{U' ', attr};
}

}  // namespace mivo
