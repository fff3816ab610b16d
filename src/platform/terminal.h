// The text terminal the program draws on: a grid of characters with an attribute byte each.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/screen_char.h"

namespace mivo {

// Thrown by read_key when the keyboard is gone for good (the terminal closed).
struct TerminalLost : std::runtime_error {
  TerminalLost() : std::runtime_error("terminal lost") {}
};

// Thrown by read_key when a signal that ends the program (SIGHUP, SIGINT,
// SIGQUIT, SIGTERM) has arrived. Derived from nothing, so that only a
// handler meant for it catches it.
struct EndSignal {
  int signal;
};

// A cell as the program last drew it: its character (WIDE_TAIL in the cells
// after the first of a wide character) and its attribute.
struct TerminalCell {
  ScreenChar ch;
  std::uint8_t attr = 0x07;

  bool operator==(const TerminalCell&) const = default;
};
constexpr ScreenChar WIDE_TAIL{0, 0};

// How many columns and rows the terminal has, which may be more or fewer
// than the grid the program draws on.
struct TerminalSize {
  int columns = 80;
  int rows = 25;

  bool operator==(const TerminalSize&) const = default;
};

// Colour attributes are PC text attributes: background in the high four bits,
// foreground in the low four. Each cell holds a character; a wide character
// holds two cells.
class Terminal {
 public:
  static constexpr int COLUMNS = 80;
  static constexpr int ROWS = 25;

  virtual ~Terminal() = default;

  // Takes over the terminal; false when it cannot be used.
  virtual bool init() = 0;
  // Gives the terminal back as it was found, the cursor at the write position.
  // Harmless when not initialised or already released.
  virtual void release() = 0;

  virtual void set_attribute(std::uint8_t attribute) = 0;
  virtual std::uint8_t attribute() const = 0;

  // Moves the write position; the visible cursor follows it at the next key read.
  virtual void move(int column, int row) = 0;
  virtual int column() const = 0;
  virtual int row() const = 0;

  // Writes the character at the write position and advances it by the
  // character's cells; past the last column the position continues at
  // column 0 of the next row. Nothing scrolls, and cells outside the grid are
  // never written. A wide character in the last column is never cut or
  // wrapped: that cell shows a blank. A control character shows as "?".
  virtual void put_char(const ScreenChar& c) = 0;

  // What a cell of the grid shows, as the program last drew it there; a
  // blank in 0x07 outside the grid. For a window that puts back what it
  // covered.
  virtual TerminalCell read_cell(int column, int row) const = 0;
  // The terminal's size now. The program draws on the grid from the top-left
  // corner; cells the terminal does not have are never drawn.
  virtual TerminalSize size() const = 0;

  // Clears the whole screen in the current attribute; the position becomes 0,0.
  virtual void clear() = 0;
  // Clears from the write position to the last column of its row; the position stays.
  virtual void clear_to_end_of_row() = 0;

  // Shows the cursor at the write position, brings the screen up to date and
  // waits for one key. Returns a key code (platform/keys.h). Throws
  // TerminalLost or EndSignal. When the terminal changes its size, every
  // cell of the grid it still has shows again as it was drawn, and the key
  // is Ctrl+L, the request to draw the screen anew.
  virtual int read_key() = 0;

  // Brings the screen up to date without waiting for a key, for what is
  // drawn while work goes on. Acts on signals as read_key does (it throws
  // EndSignal), so that long work ends soon after one arrives.
  virtual void refresh() = 0;

  // Hands the terminal to another program and takes it back afterwards
  // (not once a signal that ends the program has arrived).
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// Moves a write position past a character `width` cells wide, as put_char()
// does: a character reaching past the last column of a row of the grid
// continues the position at column 0 of the next row.
inline void advance_write_position(int& column, int& row, int width) {
  const bool wraps = row >= 0 && row < Terminal::ROWS && column >= 0 && column < Terminal::COLUMNS &&
                     column + width >= Terminal::COLUMNS;
  column += width;
  if (wraps) {
    column = 0;
    ++row;
  }
}

}  // namespace mivo
