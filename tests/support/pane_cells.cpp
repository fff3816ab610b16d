// SGR sequences of a pane capture to terminal colours, and those to PC attributes.
#include "support/pane_cells.h"

#include <cstdlib>
#include <sstream>

namespace mivo::test {
namespace {

// PC colour numbers of the eight terminal colours (black, red, green,
// yellow, blue, magenta, cyan, white).
constexpr int PC_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
};

// Works on a pen kept between calls, so a code changes just its own part: "1;34" sets bold and
// foreground 4 and leaves the background as it was. Codes without a branch here are ignored.
void apply_sgr(Pen& pen, const std::string& parameters) {
  std::vector<int> p;
  std::stringstream in(parameters);
  std::string item;
  while (std::getline(in, item, ';')) p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
  // An empty parameter list, as in ESC[m, means a reset, the same as a single 0.
  if (p.empty()) p.push_back(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) pen = Pen{};
    else if (v == 1) pen.bold = true;
    else if (v == 22) pen.bold = false;
    else if (v >= 30 && v <= 37) pen.foreground = v - 30;
    else if (v == 39) pen.foreground = -1;
    else if (v >= 40 && v <= 47) pen.background = v - 40;
    else if (v == 49) pen.background = -1;
    else if (v >= 90 && v <= 97) pen.foreground = v - 90 + 8;
    else if (v >= 100 && v <= 107) pen.background = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen.foreground : pen.background) = p[i + 2] < 16 ? p[i + 2] : -1;
      // Steps over the 5 and the colour index. Otherwise the index would be read as a code of its
      // own, and "38;5;1" would also switch on bold.
      i += 2;
    }
  }
}

// Only the low three bits are remapped, and bit 8 (bright) carries over: 12 has low bits 4, which
// map to 1, so the result is 9.
int pc_colour(int terminal_colour) {
  return PC_COLOUR[terminal_colour & 7] + (terminal_colour & 8);
}

}  // namespace

PaneRows pane_cells(const std::string& capture) {
  PaneRows rows(1);
  // Lives across rows, because a colour set on one line holds until a later sequence changes it.
  Pen pen;
  for (std::size_t i = 0; i < capture.size();) {
    unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      // A sequence ends at its first letter. Those ending in anything but "m" are skipped without
      // making a cell.
      std::size_t end = capture.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') apply_sgr(pen, capture.substr(i + 2, end - i - 2));
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    int foreground = pen.foreground;
    // Bold shows as the bright colour, so 4 becomes 12. The default, -1, must stay negative for
    // pc_attribute to recognise it.
    if (pen.bold && foreground >= 0) foreground |= 8;
    rows.back().push_back({capture.substr(i, n), foreground, pen.background});
    i += n;
  }
  // A final newline opens a row that holds nothing. Empty rows further up stay, so row numbers
  // still match the pane.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

int pc_attribute(const PaneRows& rows, int column, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return -1;
  const std::vector<PaneCell>& cells = rows[static_cast<std::size_t>(row)];
  if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return -1;
  const PaneCell& cell = cells[static_cast<std::size_t>(column)];
  if (cell.foreground < 0 || cell.background < 0) return -1;
  return pc_colour(cell.background) * 16 + pc_colour(cell.foreground);
}

}  // namespace mivo::test
