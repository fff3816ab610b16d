// The curses terminal: PC attributes to terminal colours, characters to the
// wide-character calls (or to ASCII outside a UTF-8 locale), curses keys to
// the program's key codes. The screen is brought up to date only when a key
// is read, when refresh() is asked for, or the terminal is handed over.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

// Copy what is needed out of the curses macros, which ignore namespaces and
// clash with the program's own key names and terminal methods.
namespace curses {
constexpr int OK_ = OK;
constexpr int ERR_ = ERR;
constexpr int KEY_CODE_YES_ = KEY_CODE_YES;
constexpr int HOME = KEY_HOME;
constexpr int UP = KEY_UP;
constexpr int PPAGE = KEY_PPAGE;
constexpr int LEFT = KEY_LEFT;
constexpr int RIGHT = KEY_RIGHT;
constexpr int END = KEY_END;
constexpr int DOWN = KEY_DOWN;
constexpr int NPAGE = KEY_NPAGE;
constexpr int DC = KEY_DC;
constexpr int BACKSPACE = KEY_BACKSPACE;
constexpr int ENTER = KEY_ENTER;
constexpr int RESIZE = KEY_RESIZE;
constexpr int F1 = KEY_F(1);
constexpr int A1 = KEY_A1;
constexpr int A3 = KEY_A3;
constexpr int C1 = KEY_C1;
constexpr int C3 = KEY_C3;
}  // namespace curses
#undef OK
#undef ERR
#undef KEY_HOME
#undef KEY_UP
#undef KEY_PPAGE
#undef KEY_LEFT
#undef KEY_RIGHT
#undef KEY_END
#undef KEY_DOWN
#undef KEY_NPAGE
#undef KEY_DC
#undef KEY_BACKSPACE
#undef KEY_ENTER
#undef KEY_RESIZE
#undef clear
#undef move
#undef erase
#undef clear_screen

#include "platform/cell_pieces.h"
#include "platform/curses_terminal.h"
#include "platform/keys.h"
#include "platform/signals.h"
#include "platform/terminfo_clear.h"

namespace mivo {
namespace {

// Escape arrives alone after this many milliseconds without a following byte.
constexpr int ESCAPE_DELAY_MS = 25;

// Terminal colour numbers of the eight PC colours, in PC order.
constexpr short TERMINAL_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                      COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

SCREEN* as_screen(void* s) { return static_cast<SCREEN*>(s); }

}  // namespace

CursesTerminal::~CursesTerminal() { release(); }

bool CursesTerminal::init() {
  if (active_) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return false;
  screen_ = screen;
  set_term(screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  set_escdelay(ESCAPE_DELAY_MS);
  if (has_colors()) {
    start_color();
    colour_ = true;
    bright_ = COLORS >= 16;
  }
  curs_set(1);
  pairs_.fill(0);
  next_pair_ = 1;
  normal_chosen_ = false;
  active_ = true;
  suspended_ = false;
  // Until curses has been left and taken back once, it writes out its buffer
  // after every cursor movement, so one update reached the terminal in dozens
  // of pieces. Leaving and coming back here, before any colour is chosen or
  // anything drawn, makes every update one write.
  def_prog_mode();
  endwin();
  doupdate();
  // After curses' own set-up, so that these replace its handlers.
  signals_.install();
  return true;
}

void CursesTerminal::release() {
  if (!active_) return;
  if (!suspended_) {
    place_cursor();
    wrefresh(stdscr);
    endwin();
  }
  delscreen(as_screen(screen_));
  signals_.release();
  screen_ = nullptr;
  active_ = false;
  suspended_ = false;
}

CursesTerminal::Colours CursesTerminal::colours(std::uint8_t attribute) const {
  int fg = attribute & 0x0F;
  int bg = (attribute >> 4) & 0x0F;
  Colours c{A_NORMAL, TERMINAL_COLOUR[fg & 7], TERMINAL_COLOUR[bg & 7]};
  if (fg & 8) {
    if (bright_) c.fg = static_cast<short>(c.fg + 8);
    else c.attrs |= A_BOLD;
  }
  if ((bg & 8) && bright_) c.bg = static_cast<short>(c.bg + 8);
  return c;
}

void CursesTerminal::choose_normal_colours(std::uint8_t attribute) {
  Colours c = colours(attribute);
  if (assume_default_colors(c.fg, c.bg) != curses::OK_) return;
  normal_fg_ = c.fg;
  normal_bg_ = c.bg;
  normal_chosen_ = true;
}

CursesTerminal::Look CursesTerminal::look(std::uint8_t attribute) {
  if (!colour_) {
    // Monochrome: a coloured background becomes reverse video.
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x0F;
    unsigned attrs = (bg != 0 ? A_REVERSE : A_NORMAL) | ((fg & 8) ? A_BOLD : A_NORMAL);
    return {attrs, 0};
  }
  Colours c = colours(attribute);
  unsigned attrs = c.attrs;
  short tfg = c.fg;
  short tbg = c.bg;
  if (normal_chosen_ && tfg == normal_fg_ && tbg == normal_bg_) return {attrs, 0};
  int slot = tfg * 16 + tbg;
  if (pairs_[slot] == 0) {
    if (next_pair_ >= COLOR_PAIRS) return {attrs, 0};
    init_pair(next_pair_, tfg, tbg);
    pairs_[slot] = next_pair_++;
  }
  return {attrs, pairs_[slot]};
}

void CursesTerminal::move(int column, int row) {
  column_ = column;
  row_ = row;
}

void CursesTerminal::put_ascii(int column, int row, char c, const Look& l) {
  if (wmove(stdscr, row, column) != curses::ERR_) {
    const auto ch = static_cast<chtype>(static_cast<unsigned char>(c));
    waddch(stdscr, ch | l.attrs | static_cast<chtype>(COLOR_PAIR(l.pair)));
  }
}

bool CursesTerminal::put_unicode(int column, int row, const ScreenChar& c, const Look& l) {
  // The terminal library places each character by the C library's idea of
  // its width; a position it would place in other cells than the program's
  // would leave the cells out of step, so the caller shows "?" instead.
  const CellPlan plan = plan_cells(c, [](char32_t ch) { return wcwidth(static_cast<wchar_t>(ch)); });
  if (!plan.shown) return false;
  static_assert(CCHARW_MAX >= 1 + ScreenChar::JOINED_MAX, "a curses cell holds a whole position");
  int x = column;
  for (std::size_t i = 0; i < plan.count; ++i) {
    const CellPiece& piece = plan.pieces[i];
    const wchar_t first[2] = {static_cast<wchar_t>(piece.chars[0]), L'\0'};
    cchar_t cell;
    if (setcchar(&cell, first, l.attrs, l.pair, nullptr) != curses::OK_) return false;
    // setcchar takes only characters of no width after the first; the emoji
    // after a joiner go into the cell as they are, and curses writes out
    // every character of a cell.
    for (std::size_t k = 1; k < piece.chars.size() && piece.chars[k] != 0; ++k) {
      cell.chars[k] = static_cast<wchar_t>(piece.chars[k]);
    }
    if (wmove(stdscr, row, x) != curses::ERR_) wadd_wch(stdscr, &cell);
    x += piece.width;
  }
  for (int b = 0; b < plan.blanks; ++b) put_ascii(x++, row, ' ', l);
  return true;
}

void CursesTerminal::show(int column, int row, const ScreenChar& c, std::uint8_t attribute) {
  const int width = c.width > 1 ? c.width : 1;
  const Look l = look(attribute);
  const int first = std::max(column, 0);
  const int end = std::min(column + width, COLUMNS);
  if (first == column && end == column + width) {
    const bool ascii = c.ch < 0x80 && c.joined[0] == 0;
    if (ascii || is_control_character(c.ch) || !utf8_ || !put_unicode(column, row, c, l)) {
      // Outside a Unicode locale only printable ASCII is sent, every other
      // character (and a control character anywhere) as "?" in each of its cells.
      for (int x = column; x < end; ++x) put_ascii(x, row, ascii_shown(c.ch), l);
    }
  } else {
    // A wide character cut by an edge of the grid: blanks where it would be.
    for (int x = first; x < end; ++x) put_ascii(x, row, ' ', l);
  }
}

void CursesTerminal::put_char(const ScreenChar& c) {
  const int width = c.width > 1 ? c.width : 1;
  const bool in_row = row_ >= 0 && row_ < ROWS;
  if (in_row && column_ >= 0 && column_ < COLUMNS) {
    TerminalRow& cells = shown_[static_cast<std::size_t>(row_)];
    if (column_ + width <= COLUMNS) {
      put_in_row(cells, column_, c, attribute_);
    } else {
      // A wide character cut by the grid's right edge shows as blanks there.
      for (int x = column_; x < COLUMNS; ++x) put_in_row(cells, x, ScreenChar(U' '), attribute_);
    }
  }
  if (active_ && in_row) show(column_, row_, c, attribute_);
  // A wide character written in the last column took its one cell.
  advance_write_position(column_, row_, width);
}

TerminalCell CursesTerminal::read_cell(int column, int row) const {
  if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return {};
  return shown_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

TerminalSize CursesTerminal::size() const {
  if (!active_) return {};
  return {COLS, LINES};
}

void CursesTerminal::follow_new_size() {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) return;
  if (ws.ws_row == 0 || ws.ws_col == 0) return;
  // Curses then has the next read give the key of a new size, when it is one.
  resizeterm(ws.ws_row, ws.ws_col);
  for (int r = 0; r < std::min(ROWS, LINES); ++r) {
    for (int x = 0; x < std::min(COLUMNS, COLS); ++x) {
      const TerminalCell& cell = shown_[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
      if (cell.ch != WIDE_TAIL) show(x, r, cell.ch, cell.attr);
    }
  }
  clearok(curscr, TRUE);
}

void CursesTerminal::set_background(std::uint8_t attribute) {
  Look l = look(attribute);
  wchar_t blank[2] = {L' ', L'\0'};
  cchar_t cell;
  setcchar(&cell, blank, l.attrs, l.pair, nullptr);
  wbkgrndset(stdscr, &cell);
}

void CursesTerminal::clear() {
  column_ = 0;
  row_ = 0;
  for (TerminalRow& r : shown_) r.fill(TerminalCell{U' ', attribute_});
  if (!active_) return;
  // Curses returns to its normal colours after every update and clears in
  // them; making the colours of the first clear, the program's background,
  // the normal ones saves two colour changes per update.
  if (colour_ && !normal_chosen_) choose_normal_colours(attribute_);
  set_background(attribute_);
  werase(stdscr);
}

void CursesTerminal::clear_to_end_of_row() {
  if (row_ < 0 || row_ >= ROWS || column_ >= COLUMNS) return;
  clear_row_from(shown_[static_cast<std::size_t>(row_)], column_, attribute_);
  if (!active_) return;
  set_background(attribute_);
  // A terminal smaller than the grid has no such cell: nothing to clear.
  if (wmove(stdscr, row_, column_ < 0 ? 0 : column_) != curses::ERR_) wclrtoeol(stdscr);
}

void CursesTerminal::place_cursor() {
  int r = row_ < 0 ? 0 : (row_ >= LINES ? LINES - 1 : row_);
  int c = column_ < 0 ? 0 : (column_ >= COLS ? COLS - 1 : column_);
  wmove(stdscr, r, c);
}

int CursesTerminal::translate_key(int result, unsigned value) {
  if (result == curses::KEY_CODE_YES_) {
    switch (static_cast<int>(value)) {
      case curses::HOME: case curses::A1: return KEY_HOME;
      case curses::UP: return KEY_UP;
      case curses::PPAGE: case curses::A3: return KEY_PGUP;
      case curses::LEFT: return KEY_LEFT;
      case curses::RIGHT: return KEY_RIGHT;
      case curses::END: case curses::C1: return KEY_END;
      case curses::DOWN: return KEY_DOWN;
      case curses::NPAGE: case curses::C3: return KEY_PGDN;
      case curses::DC: return KEY_DEL;
      case curses::BACKSPACE: return KEY_BACKSPACE;
      case curses::ENTER: return KEY_ENTER;
      case curses::RESIZE: return CTRL_L;
      case curses::F1: return KEY_F1;
      default: return KEY_UNKNOWN;
    }
  }
  // Enter as Ctrl+J, and Backspace as DEL whatever the terminal description says.
  if (value == '\n') return KEY_ENTER;
  if (value == 127) return KEY_BACKSPACE;
  if (value == 0) return KEY_UNKNOWN;
  if (value < 0x80) return static_cast<int>(value);
  if (!utf8_) return value <= 0xFF ? raw_byte_key(static_cast<unsigned char>(value)) : KEY_UNKNOWN;
  // A C1 control character is no text and no key of the program.
  if (value < 0xA0 || value >= static_cast<unsigned>(SPECIAL_KEYS)) return KEY_UNKNOWN;
  return static_cast<int>(value);
}

void CursesTerminal::act_on_signals() {
  if (int signal = ending_signal()) throw EndSignal{signal};
  if (!suspended_ && take_resized()) follow_new_size();
  bool stop = take_stop_request();
  bool continued = take_continued();
  if (!stop && !continued) return;
  // Curses leaves keypad transmit mode off when it gives the terminal back
  // and turns it on again only as a read begins, and a shell that had the
  // terminal while the program was stopped leaves its own modes. So the
  // terminal is given back in full and taken back in full before the next
  // read: the program's modes, keypad transmit, the cursor, every cell.
  endwin();
  if (stop) {
    stop_until_continued();
    take_continued();
  }
  if (int signal = ending_signal()) {
    suspended_ = true;  // the terminal is the shell's already
    throw EndSignal{signal};
  }
  // The interrupted read left an error in curses' input queue, which the
  // next read would return; what was typed meanwhile was the shell's. Keys
  // typed from here on wait for the read.
  flushinp();
  reset_prog_mode();
  keypad(stdscr, TRUE);
  clearok(curscr, TRUE);
}

int CursesTerminal::read_key() {
  if (!active_) throw TerminalLost();
  int failures = 0;
  for (;;) {
    act_on_signals();
    place_cursor();
    wrefresh(stdscr);
    wint_t value = 0;
    int result;
    if (utf8_) {
      result = wget_wch(stdscr, &value);
    } else {
      int c = wgetch(stdscr);
      result = c == curses::ERR_ ? curses::ERR_ : (c >= 256 ? curses::KEY_CODE_YES_ : curses::OK_);
      value = static_cast<wint_t>(c);
    }
    if (result == curses::ERR_) {
      // A signal can interrupt the wait (the loop acts on it); input that is
      // gone for good means the terminal was closed.
      if (ending_signal() != 0 || (errno == EINTR && ++failures < 1000)) continue;
      throw TerminalLost();
    }
    int code = translate_key(result, static_cast<unsigned>(value));
    if (code == CTRL_L) clearok(curscr, TRUE);  // the user asks for a real repaint
    return code;
  }
}

void CursesTerminal::refresh() {
  if (!active_) return;
  act_on_signals();
  if (suspended_) return;
  place_cursor();
  wrefresh(stdscr);
}

void CursesTerminal::suspend() {
  if (!active_ || suspended_) return;
  place_cursor();
  wrefresh(stdscr);
  def_prog_mode();
  endwin();
  // The other program starts on a cleared screen.
  emit_terminal_clear();
  suspended_ = true;
}

void CursesTerminal::resume() {
  if (!active_ || !suspended_) return;
  // The program is ending: the terminal stays as the shell wants it, and
  // the next read_key throws EndSignal.
  if (ending_signal() != 0) return;
  reset_prog_mode();
  clearok(curscr, TRUE);
  suspended_ = false;
  // Everything is drawn anew anyway: a continue while away needs nothing more.
  take_continued();
}

}  // namespace mivo
