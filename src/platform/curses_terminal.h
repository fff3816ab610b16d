// The real terminal, through the wide-character curses library. While it is
// initialised, the signals that end, stop and continue the program and those
// that tell of a new terminal size are noted (platform/signals.h) and acted
// on by read_key and refresh. It remembers what the program drew in every
// cell of the grid, to show it again when the terminal grows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminal_cells.h"

namespace mivo {

class CursesTerminal : public Terminal {
 public:
  CursesTerminal() = default;
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  bool init() override;
  void release() override;
  void set_attribute(std::uint8_t attribute) override { attribute_ = attribute; }
  std::uint8_t attribute() const override { return attribute_; }
  void move(int column, int row) override;
  int column() const override { return column_; }
  int row() const override { return row_; }
  void put_char(const ScreenChar& c) override;
  TerminalCell read_cell(int column, int row) const override;
  TerminalSize size() const override;
  void clear() override;
  void clear_to_end_of_row() override;
  int read_key() override;
  void refresh() override;
  void suspend() override;
  void resume() override;

 private:
  // Curses video attributes and colour pair for a PC attribute.
  struct Look {
    unsigned attrs;
    short pair;
  };
  // Terminal colours and video attributes for a PC attribute.
  struct Colours {
    unsigned attrs;
    short fg;
    short bg;
  };
  Colours colours(std::uint8_t attribute) const;
  Look look(std::uint8_t attribute);
  // Makes the colours of the attribute curses' colour pair 0.
  void choose_normal_colours(std::uint8_t attribute);
  void set_background(std::uint8_t attribute);
  // One ASCII character in the cell.
  void put_ascii(int column, int row, char c, const Look& l);
  // The position through the wide-character calls at the cell; false when
  // the terminal library would not place it in exactly its cells.
  bool put_unicode(int column, int row, const ScreenChar& c, const Look& l);
  // Hands the character in the attribute to curses at the cell of the grid.
  void show(int column, int row, const ScreenChar& c, std::uint8_t attribute);
  // Takes the terminal's new size and shows every remembered cell it has.
  void follow_new_size();
  void place_cursor();
  int translate_key(int result, unsigned value);
  // Throws EndSignal for an ending signal; after a stop asked for or a
  // continue, hands the terminal back, stops if asked, and takes it back.
  void act_on_signals();

  SignalHandlers signals_;
  void* screen_ = nullptr;  // the curses SCREEN, kept opaque here
  bool active_ = false;
  bool suspended_ = false;
  bool utf8_ = false;
  bool bright_ = false;     // sixteen colours or more
  bool colour_ = false;
  std::uint8_t attribute_ = 0x07;
  int column_ = 0;
  int row_ = 0;
  short next_pair_ = 1;
  bool normal_chosen_ = false;  // pair 0 has the colours below
  short normal_fg_ = 0;
  short normal_bg_ = 0;
  std::array<short, 256> pairs_{};  // by terminal foreground * 16 + background; 0 = none yet
  std::array<TerminalRow, ROWS> shown_{};  // what the program drew in each cell
};

}  // namespace mivo
