// Drawing the framed box of menus and forms.
#include "ui/box.h"

#include "ui/put_text.h"

namespace mivo {
namespace {

// One frame character at its cell, when the cell is on the grid.
void put_frame_char(Terminal& term, int column, int row, const ScreenChar& c) {
  if (row < 0 || row >= Terminal::ROWS || column < 0 || column >= Terminal::COLUMNS) return;
  term.move(column, row);
  term.put_char(c);
}

// A frame line: the left corner, the horizontal character, the right corner,
// cut to the box width.
void put_frame_line(Terminal& term, int column, int row, int width, const ScreenChar& left,
                    const ScreenChar& horizontal, const ScreenChar& right) {
  put_frame_char(term, column, row, left);
  for (int x = 1; x < width - 1; ++x) put_frame_char(term, column + x, row, horizontal);
  if (width > 1) put_frame_char(term, column + width - 1, row, right);
}

}  // namespace

void draw_box(Terminal& term, const Box& box, std::uint8_t interior, std::uint8_t frame,
              const BorderChars& border) {
  if (box.width <= 0 || box.height <= 0) return;
  const int right = box.column + box.width - 1;
  const int bottom = box.row + box.height - 1;

  term.set_attribute(interior);
  for (int r = box.row; r <= bottom; ++r) put_blanks(term, box.column, r, box.width);

  term.set_attribute(frame);
  put_frame_line(term, box.column, box.row, box.width, border.top_left(), border.horizontal(), border.top_right());
  for (int r = box.row + 1; r < bottom; ++r) {
    put_frame_char(term, box.column, r, border.vertical());
    if (box.width > 1) put_frame_char(term, right, r, border.vertical());
  }
  if (box.height > 1) {
    put_frame_line(term, box.column, bottom, box.width, border.bottom_left(), border.horizontal(),
                   border.bottom_right());
  }
}

}  // namespace mivo
