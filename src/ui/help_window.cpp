// The help window's layout, keys, drawing and the cells it puts back.
#include "ui/help_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/format.h"
#include "platform/keys.h"
#include "text/characters.h"
#include "ui/put_text.h"

namespace mivo {
namespace {

// Left of the lines: the frame and a blank; the same on their right.
constexpr int MARGIN = 2;
// Blanks between the column of keys and what they do.
constexpr int KEY_GAP = 2;
constexpr char KEY_END_MARK = '\t';

struct HelpLine {
  bool keyed = false;  // false for a line shown as it is
  std::string_view keys;
  std::string_view text;
};

HelpLine split(std::string_view line) {
  const std::size_t tab = line.find(KEY_END_MARK);
  if (tab == std::string_view::npos) return {false, {}, line};
  return {true, line.substr(0, tab), line.substr(tab + 1)};
}

int key_column_cells(const HelpPage& page) {
  int widest = 0;
  for (std::string_view line : page.lines) widest = std::max(widest, text_width(split(line).keys));
  return widest == 0 ? 0 : widest + KEY_GAP;
}

int line_cells(const HelpLine& line, int key_column) {
  return line.keyed ? key_column + text_width(line.text) : text_width(line.text);
}

// The bottom line of the frame: the keys that close the window, and when it
// scrolls, which lines show.
std::string footer(const HelpState& s) {
  if (s.lines <= s.visible) return " [Esc]=close ";
  const auto n = [](int v) { return static_cast<std::int16_t>(v); };
  return format_text(" [Up/Down]=more, [Esc]=close  %D-%D/%D ",
                     {n(s.first + 1), n(std::min(s.first + s.visible, s.lines)), n(s.lines)});
}

void draw_line(Terminal& term, const Box& box, const HelpLook& look, int row, const HelpLine& line, int key_column) {
  const int column = box.column + MARGIN;
  const int cells = box.width - 2 * MARGIN;
  if (cells <= 0) return;
  if (!line.keyed) {
    term.set_attribute(look.text);
    put_padded(term, column, row, line.text, cells);
    return;
  }
  const int key_cells = std::min(key_column, cells);
  term.set_attribute(look.key);
  put_padded(term, column, row, line.keys, key_cells);
  term.set_attribute(look.text);
  put_padded(term, column + key_cells, row, line.text, cells - key_cells);
}

// A text centred in a line of the frame, cut to the box.
void put_in_frame(Terminal& term, const Box& box, int row, std::string_view text, std::uint8_t attribute) {
  const int room = box.width - 2;
  if (room <= 0) return;
  const int cells = std::min(text_width(text), room);
  term.set_attribute(attribute);
  put_clipped(term, box.column + 1 + (room - cells) / 2, row, text, cells);
}

// The whole window: box, title, the lines from the first shown, the bottom line.
void draw(Terminal& term, const Box& box, const HelpLook& look, const HelpPage& page, const HelpState& s) {
  draw_box(term, box, look.frame, look.frame, look.border);
  put_in_frame(term, box, box.row, " " + std::string(page.title) + " ", look.frame);
  const int key_column = key_column_cells(page);
  for (int i = 0; i < s.visible; ++i) {
    const int index = s.first + i;
    const HelpLine line = index < s.lines ? split(page.lines[static_cast<std::size_t>(index)]) : HelpLine{};
    draw_line(term, box, look, box.row + 1 + i, line, key_column);
  }
  if (box.height > 1) put_in_frame(term, box, box.row + box.height - 1, footer(s), look.frame);
}

// The cells a box covers and the write position and attribute, to be put
// back. A character written over part of a wide character changes the rest
// of it too, so each row is kept from the first cell of a wide character
// that crosses the box's left edge to the last cell of one that crosses its
// right edge.
class CoveredCells {
 public:
  CoveredCells(Terminal& term, const Box& box)
      : term_(term), column_(term.column()), row_(term.row()), attribute_(term.attribute()) {
    const int left = std::max(box.column, 0);
    const int right = std::min(box.column + box.width, Terminal::COLUMNS) - 1;
    for (int r = std::max(box.row, 0); r < std::min(box.row + box.height, Terminal::ROWS) && left <= right; ++r) {
      Row kept{r, left, {}};
      while (kept.first > 0 && term.read_cell(kept.first, r).ch == WIDE_TAIL) --kept.first;
      int last = right;
      while (last + 1 < Terminal::COLUMNS && term.read_cell(last + 1, r).ch == WIDE_TAIL) ++last;
      for (int c = kept.first; c <= last; ++c) kept.cells.push_back(term.read_cell(c, r));
      rows_.push_back(std::move(kept));
    }
  }

  void put_back() {
    for (const Row& kept : rows_) {
      for (std::size_t i = 0; i < kept.cells.size(); ++i) {
        const TerminalCell& cell = kept.cells[i];
        // The rest of a wide character comes back with its first cell.
        if (cell.ch == WIDE_TAIL) continue;
        term_.move(kept.first + static_cast<int>(i), kept.row);
        term_.set_attribute(cell.attr);
        term_.put_char(cell.ch);
      }
    }
    term_.move(column_, row_);
    term_.set_attribute(attribute_);
  }

 private:
  struct Row {
    int row;
    int first;  // the column of cells[0]
    std::vector<TerminalCell> cells;
  };

  Terminal& term_;
  int column_;
  int row_;
  std::uint8_t attribute_;
  std::vector<Row> rows_;
};

}  // namespace

HelpStep help_step(HelpState& s, int key) {
  const int last_first = std::max(s.lines - s.visible, 0);
  const int page = std::max(s.visible - 1, 1);
  int first = s.first;
  switch (key) {
    case KEY_ESC:
    case KEY_ENTER:
    case KEY_F1:
      return HelpStep::closed;
    case KEY_DOWN: case CTRL_N: ++first; break;
    case KEY_UP: case CTRL_P: --first; break;
    case KEY_PGDN: case CTRL_V: first += page; break;
    case KEY_PGUP: case CTRL_T: first -= page; break;
    case KEY_HOME: case CTRL_A: first = 0; break;
    case KEY_END: case CTRL_E: first = last_first; break;
    default: return HelpStep::stay;
  }
  first = std::clamp(first, 0, last_first);
  if (first == s.first) return HelpStep::stay;
  s.first = first;
  return HelpStep::scrolled;
}

Box help_box(const Box& area, const HelpPage& page) {
  const int lines = static_cast<int>(page.lines.size());
  const int height = std::min(lines + 2, area.height);
  // Room for the title and the bottom line at their longest, a frame
  // character either side.
  const HelpState last{lines, lines, height - 2};
  int widest = std::max(text_width(page.title) + 2, text_width(footer(last))) + 2 - 2 * MARGIN;
  const int key_column = key_column_cells(page);
  for (std::string_view line : page.lines) widest = std::max(widest, line_cells(split(line), key_column));
  const int width = std::min(widest + 2 * MARGIN, area.width);
  return {area.column + (area.width - width) / 2, area.row + (area.height - height) / 2, width, height};
}

void run_help_window(Terminal& term, const Box& area, const HelpLook& look, const HelpPage& page) {
  const Box box = help_box(area, page);
  if (box.width <= 0 || box.height <= 0) return;
  CoveredCells covered(term, box);
  HelpState state{0, static_cast<int>(page.lines.size()), std::max(box.height - 2, 0)};
  draw(term, box, look, page, state);
  for (;;) {
    term.move(std::clamp(box.column + box.width - 1, 0, Terminal::COLUMNS - 1), box.row + box.height - 1);
    const HelpStep step = help_step(state, term.read_key());
    if (step == HelpStep::closed) break;
    if (step == HelpStep::scrolled) draw(term, box, look, page, state);
  }
  covered.put_back();
}

}  // namespace mivo
