// A text as the screen shows it: one character position after another, each
// a grapheme cluster with the clusters of no cells that follow it.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/screen_char.h"

namespace mivo {

struct TextCell {
  // The characters of the position that are drawn, and its cells (at most
  // 255: a wider position is never drawn whole). Width 0 for zero-width
  // characters at the very start of a text: they join nothing, take no
  // cell and are not drawn.
  ScreenChar shown;
  // The bytes of the text it takes, the joining characters included.
  std::size_t bytes = 0;
  // The cells it takes.
  int width = 0;
};

// The character position that starts at byte `at`, which must be the start
// of one (the text's start, or the end of the position before).
TextCell cell_at(std::string_view text, std::size_t at);

// Where the character position that holds byte `at` starts; the text's
// size for `at` at or past its end.
std::size_t cell_start(std::string_view text, std::size_t at);

}  // namespace mivo
