// Drawing the framed box of menus and forms.
#include "ui/box.h"

#include <string>

#include "ui/screen.h"

namespace mivo {
namespace {

// A frame line: the left corner, the horizontal character, the right corner,
// cut to the box width.
std::string frame_line(int width, char left, char horizontal, char right) {
  std::string line;
  line += left;
  if (width > 2) line.append(static_cast<std::size_t>(width - 2), horizontal);
  line += right;
  line.resize(static_cast<std::size_t>(width));
  return line;
}

}  // namespace

void draw_box(Terminal& term, const Box& box, std::uint8_t interior, std::uint8_t frame,
              const BorderChars& border) {
  if (box.width <= 0 || box.height <= 0) return;
  const int right = box.column + box.width - 1;
  const int bottom = box.row + box.height - 1;

  term.set_attribute(interior);
  const std::string blanks(static_cast<std::size_t>(box.width), ' ');
  for (int r = box.row; r <= bottom; ++r) put_clipped(term, box.column, r, blanks);

  term.set_attribute(frame);
  put_clipped(term, box.column, box.row,
              frame_line(box.width, border.top_left(), border.horizontal(), border.top_right()));
  const std::string side(1, border.vertical());
  for (int r = box.row + 1; r < bottom; ++r) {
    put_clipped(term, box.column, r, side);
    if (box.width > 1) put_clipped(term, right, r, side);
  }
  if (box.height > 1) {
    put_clipped(term, box.column, bottom,
                frame_line(box.width, border.bottom_left(), border.horizontal(), border.bottom_right()));
  }
}

}  // namespace mivo
