// Grouping a text's characters into the character positions the screen shows.
#include "text/text_cells.h"

#include "text/characters.h"

namespace mivo {

TextCell cell_at(std::string_view text, std::size_t at) {
  TextChar first = char_at(text, at);
  // Zero-width characters with nothing before them take no cell and show nothing.
  const bool has_base = first.width != 0;
  TextCell cell{has_base ? ScreenChar(first.shown, first.width) : ScreenChar(U' ', 0), first.bytes};
  while (at + cell.bytes < text.size()) {
    TextChar next = char_at(text, at + cell.bytes);
    if (next.width != 0) break;
    // Marks beyond what a position can carry are left out of the picture.
    if (has_base && next.mark) cell.shown.add_mark(next.shown);
    cell.bytes += next.bytes;
  }
  return cell;
}

std::size_t cell_start(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  std::size_t start = 0;
  for (std::size_t end = cell_at(text, 0).bytes; end <= at; end += cell_at(text, end).bytes) start = end;
  return start;
}

}  // namespace mivo
