// Cutting a character position into the pieces a terminal library places.
#include "platform/cell_pieces.h"

namespace mivo {
namespace {

constexpr char32_t ZERO_WIDTH_JOINER = U'\u200D';
constexpr char32_t EMOJI_PRESENTATION = U'\uFE0F';

constexpr bool skin_tone(char32_t c) { return c >= U'\U0001F3FB' && c <= U'\U0001F3FF'; }

}  // namespace

CellPlan plan_cells(const ScreenChar& c, CharCells cells_of) {
  std::array<char32_t, 1 + ScreenChar::JOINED_MAX> chars{};
  std::size_t n = 0;
  chars[n++] = c.ch;
  for (char32_t j : c.joined) {
    if (j != 0 && j != EMOJI_PRESENTATION && !skin_tone(j)) chars[n++] = j;
  }
  // A joiner left last would join whatever the terminal is given next.
  while (n > 1 && chars[n - 1] == ZERO_WIDTH_JOINER) --n;

  CellPlan plan;
  int total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int cells = cells_of(chars[i]);
    if (cells < 0) return {};
    const bool starts_piece = i == 0 || (cells > 0 && chars[i - 1] != ZERO_WIDTH_JOINER);
    if (starts_piece) {
      if (cells == 0) return {};  // nothing to draw a mark over
      plan.pieces[plan.count++].width = cells;
      total += cells;
    }
    CellPiece& piece = plan.pieces[plan.count - 1];
    std::size_t k = 0;
    while (piece.chars[k] != 0) ++k;
    piece.chars[k] = chars[i];
  }
  if (total > c.width) return {};
  plan.blanks = c.width - total;
  plan.shown = true;
  return plan;
}

}  // namespace mivo
