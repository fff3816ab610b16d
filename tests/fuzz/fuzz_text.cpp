// Fuzz target: any bytes read as character positions, measured, cut and drawn.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "platform/cell_pieces.h"
#include "platform/screen_char.h"
#include "text/characters.h"
#include "text/text_cells.h"

using namespace mivo;

namespace {

// Cells of a character as a C library might count them, so that every way
// through the pieces is taken.
int some_cells(char32_t c) { return static_cast<int>(c % 4) - 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Positions are found from the text's start: a few thousand bytes are enough.
  const std::string_view text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);

  // The positions tile the text, each of at least a byte, and their cells add up to the text's.
  std::vector<std::size_t> starts;
  std::vector<int> cells;
  int total = 0;
  for (std::size_t at = 0; at < text.size();) {
    const TextCell cell = cell_at(text, at);
    const TextSpan span = position_at(text, at);
    fuzz::require(cell.bytes == span.bytes && cell.width == span.width, "cell_at and position_at agree");
    fuzz::require(cell.bytes > 0 && at + cell.bytes <= text.size(), "a position is inside the text");
    fuzz::require(cell.width >= 0 && cell.width <= static_cast<int>(cell.bytes), "no more cells than bytes");
    fuzz::require(starts.empty() || cell.width > 0, "only the first position can take no cells");
    fuzz::require(cell.shown.width == (cell.width < 255 ? cell.width : 255), "what is drawn takes the cells");
    fuzz::require(!is_control_character(cell.shown.ch), "no control character is drawn");
    for (char32_t j : cell.shown.joined) fuzz::require(!is_control_character(j) || j == 0, "nor joined");
    if (cell.shown.width > 0) {
      const CellPlan plan = plan_cells(cell.shown, some_cells);
      int planned = plan.blanks;
      for (std::size_t i = 0; i < plan.count; ++i) planned += plan.pieces[i].width;
      fuzz::require(!plan.shown || planned == cell.shown.width, "a plan takes exactly the position's cells");
    }
    starts.push_back(at);
    cells.push_back(cell.width);
    total += cell.width;
    at += cell.bytes;
  }
  fuzz::require(text_width(text) == total, "text_width adds up the positions");
  fuzz::require(char_count(text) == starts.size(), "char_count counts the positions");

  // A cut keeps whole positions, as many as fit.
  for (int limit : {-1, 0, 1, 2, 3, 7, 80, total}) {
    const TextPrefix prefix = first_cells(text, limit);
    std::size_t bytes = 0;
    int width = 0;
    for (std::size_t i = 0; i < starts.size() && width + cells[i] <= limit; ++i) {
      width += cells[i];
      bytes = i + 1 < starts.size() ? starts[i + 1] : text.size();
    }
    fuzz::require(prefix.bytes == bytes && prefix.width == width, "first_cells keeps the positions that fit");
  }

  // Every byte belongs to the position that starts at or before it.
  for (std::size_t i = 0, at = 0; at < text.size() && at < 512; ++at) {
    while (i + 1 < starts.size() && starts[i + 1] <= at) ++i;
    fuzz::require(cell_start(text, at) == starts[i], "cell_start finds the position of a byte");
  }
  return 0;
}
