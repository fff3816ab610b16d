// Grouping a text's characters into the character positions the screen shows.
#include "text/text_cells.h"

#include <algorithm>

#include "text/characters.h"

namespace mivo {
namespace {

constexpr char32_t ZERO_WIDTH_JOINER = U'\u200D';

// Whether a character of a position is handed to the terminal: one that
// takes cells or is a mark, and a joiner, which ties the emoji of a
// sequence together. Format characters, such as the controls of the text's
// direction, take no cell and show nothing.
bool drawn(const TextChar& c) { return c.pc_byte || c.width > 0 || c.mark || c.shown == ZERO_WIDTH_JOINER; }

}  // namespace

TextCell cell_at(std::string_view text, std::size_t at) {
  const TextSpan position = position_at(text, at);
  TextCell cell{ScreenChar(U' ', static_cast<std::uint8_t>(std::min(position.width, 255))), position.bytes,
                position.width};
  if (position.width == 0) {
    cell.shown = ScreenChar(U' ', 0);
    return cell;
  }
  // The position's characters go to the terminal whole, as far as it can
  // carry them; the rest are left out of the picture.
  bool first = true;
  for (std::size_t end = at + position.bytes; at < end;) {
    const TextChar c = char_at(text, at);
    at += c.bytes;
    if (!drawn(c)) continue;
    if (first) {
      cell.shown.ch = c.shown;
      first = false;
    } else if (!cell.shown.add_joined(c.shown)) {
      break;
    }
  }
  // A joiner with nothing after it would join the terminal's next character.
  cell.shown.drop_trailing(ZERO_WIDTH_JOINER);
  return cell;
}

std::size_t cell_start(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  std::size_t start = 0;
  for (std::size_t end = position_at(text, 0).bytes; end <= at; end += position_at(text, end).bytes) start = end;
  return start;
}

}  // namespace mivo
