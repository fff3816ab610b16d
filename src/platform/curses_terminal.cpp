// The curses terminal: PC attributes to terminal colours, PC bytes to glyphs,
// curses keys to PC key codes. The screen is brought up to date only when a
// key is read or the terminal is handed over.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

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

#include "platform/cp437.h"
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

void CursesTerminal::put_char(std::uint8_t c) {
  if (active_ && row_ >= 0 && row_ < ROWS && column_ >= 0 && column_ < COLUMNS) {
    Look l = look(attribute_);
    if (utf8_) {
      wchar_t glyph[2] = {static_cast<wchar_t>(cp437_glyph(c)), L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, l.attrs, l.pair, nullptr);
      if (wmove(stdscr, row_, column_) != curses::ERR_) wadd_wch(stdscr, &cell);
    } else {
      // Outside a Unicode locale only printable ASCII is sent; a control byte
      // from a file must never reach the terminal.
      chtype ch = static_cast<unsigned char>(ascii_shown(c));
      if (wmove(stdscr, row_, column_) != curses::ERR_) {
        waddch(stdscr, ch | l.attrs | static_cast<chtype>(COLOR_PAIR(l.pair)));
      }
    }
  }
  bool wraps = column_ == COLUMNS - 1 && row_ >= 0 && row_ < ROWS;
  ++column_;
  if (wraps) {
    column_ = 0;
    ++row_;
  }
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
  if (!active_) return;
  // Curses returns to its normal colours after every update and clears in
  // them; making the colours of the first clear, the program's background,
  // the normal ones saves two colour changes per update.
  if (colour_ && !normal_chosen_) choose_normal_colours(attribute_);
  set_background(attribute_);
  werase(stdscr);
}

void CursesTerminal::clear_to_end_of_row() {
  if (!active_ || row_ < 0 || row_ >= ROWS || column_ >= COLUMNS) return;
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
      default: return KEY_UNKNOWN;
    }
  }
  int code;
  if (utf8_) {
    code = cp437_byte(static_cast<char32_t>(value));
    if (value < 32) code = static_cast<int>(value);
  } else {
    code = value <= 255 ? static_cast<int>(value) : -1;
  }
  if (code == '\n') return KEY_ENTER;
  if (code == 127) return KEY_BACKSPACE;
  if (code <= 0) return KEY_UNKNOWN;
  return code;
}

void CursesTerminal::act_on_signals() {
  if (int signal = ending_signal()) throw EndSignal{signal};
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
