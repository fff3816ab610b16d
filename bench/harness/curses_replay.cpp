// Draws screens given cell by cell through curses, one per key, so that a benchmark can count the bytes curses
// needs for a change of screen when nothing but the cells decides it.
//
// Usage: mivo_curses_replay FILE. FILE holds a line "fg bg" (the colours to
// make curses' normal pair), then screens of a line "row column" (the
// cursor) and 25 x 80 lines "character fg bg attributes", as the benchmarks'
// screen model holds them. The first screen is drawn at once, each next one
// after a key; a key after the last ends the program.
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int ROWS = 25;
constexpr int COLUMNS = 80;

// The screen model's attribute bits.
constexpr unsigned BOLD = 1, REVERSE = 2, UNDERLINE = 4, BLINK = 8, DIM = 16, INVISIBLE = 32;

struct Cell {
  long ch = ' ';
  int fg = -1;
  int bg = -1;
  unsigned attrs = 0;
};

struct Screen {
  int row = 0;
  int column = 0;
  std::vector<Cell> cells = std::vector<Cell>(ROWS * COLUMNS);
  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * COLUMNS + c)]; }
  const Cell& at(int r, int c) const { return cells[static_cast<std::size_t>(r * COLUMNS + c)]; }
};

// A blank shows its background only: whatever foreground it is drawn with
// looks the same.
bool is_blank(const Cell& c) { return c.ch == ' ' && (c.attrs & (UNDERLINE | REVERSE)) == 0; }

bool looks_same(const Cell& a, const Cell& b) {
  if (is_blank(a) && is_blank(b)) return a.bg == b.bg && (a.attrs & INVISIBLE) == (b.attrs & INVISIBLE);
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.attrs == b.attrs;
}

// Chooses the foreground of every blank that changes, since a blank shows
// only its background: the one of the cell curses draws just before it (its
// colours stay set across cursor moves) when that has the same background, else the one of the next character that
// changes on the same background, else the normal one. Drawing the blanks
// then needs no change of colour that the eye could not see. A cell that
// does not change is drawn exactly as it stands.
void fewest_colour_changes(Screen& screen, const Screen* before, int normal_fg) {
  std::vector<int> changed;  // cell numbers in the order curses draws them
  for (int i = 0; i < ROWS * COLUMNS; ++i) {
    Cell& cell = screen.cells[static_cast<std::size_t>(i)];
    const Cell* old = before != nullptr ? &before->cells[static_cast<std::size_t>(i)] : nullptr;
    if (old != nullptr && looks_same(cell, *old)) cell = *old;
    else changed.push_back(i);
  }
  for (std::size_t k = 0; k < changed.size(); ++k) {
    Cell& cell = screen.cells[static_cast<std::size_t>(changed[k])];
    if (!is_blank(cell)) continue;
    cell.attrs &= ~(BOLD | DIM | BLINK);
    if (k > 0) {
      const Cell& previous = screen.cells[static_cast<std::size_t>(changed[k - 1])];
      if (previous.bg == cell.bg) {
        cell.fg = previous.fg;
        cell.attrs = previous.attrs & ~(UNDERLINE | REVERSE);
        continue;
      }
    }
    cell.fg = normal_fg;
    for (std::size_t n = k + 1; n < changed.size(); ++n) {
      const Cell& next = screen.cells[static_cast<std::size_t>(changed[n])];
      if (!is_blank(next) && next.bg == cell.bg && next.fg >= 0) {
        cell.fg = next.fg;
        break;
      }
    }
  }
}

attr_t attributes(unsigned bits) {
  attr_t a = A_NORMAL;
  if (bits & BOLD) a |= A_BOLD;
  if (bits & REVERSE) a |= A_REVERSE;
  if (bits & UNDERLINE) a |= A_UNDERLINE;
  if (bits & BLINK) a |= A_BLINK;
  if (bits & DIM) a |= A_DIM;
  if (bits & INVISIBLE) a |= A_INVIS;
  return a;
}

class Painter {
 public:
  Painter(int normal_fg, int normal_bg) : normal_{normal_fg, normal_bg} {}
  void draw(Screen& screen) {
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLUMNS; ++c) {
        const Cell& cell = screen.at(r, c);
        wchar_t glyph[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
        cchar_t drawn;
        setcchar(&drawn, glyph, attributes(cell.attrs), pair({cell.fg, cell.bg}), nullptr);
        mvwadd_wch(stdscr, r, c, &drawn);
      }
    }
    wmove(stdscr, screen.row, screen.column);
    wrefresh(stdscr);
  }

 private:
  short pair(std::pair<int, int> colours) {
    if (colours == normal_) return 0;
    auto it = pairs_.find(colours);
    if (it != pairs_.end()) return it->second;
    auto number = static_cast<short>(pairs_.size() + 1);
    init_pair(number, static_cast<short>(colours.first), static_cast<short>(colours.second));
    pairs_[colours] = number;
    return number;
  }
  std::pair<int, int> normal_;
  std::map<std::pair<int, int>, short> pairs_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mivo_curses_replay FILE\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  int normal_fg = 0;
  int normal_bg = 0;
  in >> normal_fg >> normal_bg;
  std::vector<Screen> screens;
  for (Screen s; in >> s.row >> s.column;) {
    for (Cell& c : s.cells) in >> c.ch >> c.fg >> c.bg >> c.attrs;
    if (!in) break;
    screens.push_back(s);
  }
  if (screens.empty()) {
    std::fprintf(stderr, "mivo_curses_replay: no screens in %s\n", argv[1]);
    return 1;
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    fewest_colour_changes(screens[i], i == 0 ? nullptr : &screens[i - 1], normal_fg);
  }

  // Set up as the program sets curses up, so that the bytes compare.
  std::setlocale(LC_ALL, "");
  newterm(nullptr, stdout, stdin);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  start_color();
  curs_set(1);
  def_prog_mode();
  endwin();
  doupdate();
  assume_default_colors(normal_fg, normal_bg);
  Painter painter(normal_fg, normal_bg);
  for (Screen& screen : screens) {
    painter.draw(screen);
    wgetch(stdscr);
  }
  endwin();
  return 0;
}
