// An 80x25 terminal in memory with a scripted key queue, for tests.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminal_cells.h"

namespace mivo {

// A rectangle of cells, bounds inclusive.
struct Region {
  int top = 0;
  int bottom = Terminal::ROWS - 1;
  int left = 0;
  int right = Terminal::COLUMNS - 1;
};

// The cells of the terminal with the cursor, readable as text.
class ScreenGrid {
 public:
  // ch is WIDE_TAIL for the cells after the first of a wide character.
  using Cell = TerminalCell;
  // What the cells after the first of a wide character hold.
  static constexpr ScreenChar WIDE_TAIL = mivo::WIDE_TAIL;
  static constexpr int COLUMNS = Terminal::COLUMNS;
  static constexpr int ROWS = Terminal::ROWS;

  const Cell& cell(int column, int row) const;
  Cell& cell(int column, int row);
  char32_t char_at(int column, int row) const { return cell(column, row).ch.ch; }
  std::uint8_t attr_at(int column, int row) const { return cell(column, row).attr; }
  // Puts the character into the cells it covers from (column, row), which
  // must lie on the grid; what is left of a wide character it writes over
  // becomes blanks, as on a real terminal.
  void put(int column, int row, const ScreenChar& c, std::uint8_t attr);

  // The characters of a region as UTF-8, one line per row, each ending in
  // "|\n": a character with those joined to it in its first cell, nothing for
  // the other cells of a wide character, and "?" for a control character, which
  // a terminal must never be given.
  std::string text(Region region) const;
  std::string row_text(int row) const { return text({row, row, 0, COLUMNS - 1}); }
  // The attributes of a region as letters of a legend; an attribute missing
  // from the legend shows as "?".
  std::string attrs(Region region, const std::vector<std::pair<std::uint8_t, char>>& legend) const;
  // The whole grid with row numbers and the cursor, for failure messages.
  std::string dump() const;

  int cursor_column = -1;
  int cursor_row = -1;
  std::array<TerminalRow, ROWS> cells{};
  // Characters put into the grid so far, for tests of how much a window repaints.
  std::size_t puts = 0;
};

class MemoryTerminal : public Terminal {
 public:
  using Cell = ScreenGrid::Cell;

  MemoryTerminal();

  // Scripted keys, by name ("<Down><Enter>abc") or by code. The marker
  // "<Snap>" takes a snapshot of the screen when the program reads the key
  // after it, so a test can look at a dialog while it is open.
  void push_keys(std::string_view script);
  void push_key(int code);
  // A signal that ends the program (SIGTERM, SIGHUP, ...) arriving at this
  // place of the key queue: the read_key or refresh that comes to it throws
  // EndSignal, as the real terminal does, and takes a snapshot of the screen
  // as the program left it.
  void push_signal(int signal);
  // The keyboard gone for good at this place: read_key throws TerminalLost.
  void push_terminal_lost();
  // The terminal changing its size at this place of the key queue: the
  // read_key that comes to it takes the new size and returns Ctrl+L, as the
  // real terminal does.
  void push_resize(TerminalSize size);
  std::size_t keys_left() const { return keys_.size(); }
  // The size the terminal has from now on (80x25 unless set). The grid keeps
  // every cell drawn; a write to a cell beyond the size counts as off the
  // screen.
  void set_size(TerminalSize size) { size_ = size; }
  // Makes init() fail, as with no usable terminal.
  void fail_init() { init_fails_ = true; }

  bool init() override;
  void release() override;
  void set_attribute(std::uint8_t attribute) override { attribute_ = attribute; }
  std::uint8_t attribute() const override { return attribute_; }
  void move(int column, int row) override;
  int column() const override { return column_; }
  int row() const override { return row_; }
  void put_char(const ScreenChar& c) override;
  // Writes the text by the program's text rule from the write position.
  void put_text(std::string_view text);
  TerminalCell read_cell(int column, int row) const override;
  TerminalSize size() const override { return size_; }
  void clear() override;
  void clear_to_end_of_row() override;
  // Throws std::runtime_error when no scripted key is left, so that a loop
  // waiting for a key the test did not give fails instead of hanging.
  int read_key() override;
  // Counts, and throws EndSignal when a signal is next in the key queue.
  void refresh() override;
  void suspend() override;
  void resume() override;

  const Cell& cell(int column, int row) const { return grid_.cell(column, row); }
  char32_t char_at(int column, int row) const { return grid_.char_at(column, row); }
  std::uint8_t attr_at(int column, int row) const { return grid_.attr_at(column, row); }
  std::string text(Region region) const { return grid_.text(region); }
  std::string row_text(int row) const { return grid_.row_text(row); }
  std::string attrs(Region region, const std::vector<std::pair<std::uint8_t, char>>& legend) const {
    return grid_.attrs(region, legend);
  }
  std::string dump() const { return grid_.dump(); }
  const ScreenGrid& grid() const { return grid_; }

  // The screens taken at "<Snap>" markers, in order; the cursor is where the
  // key after the marker was read.
  const ScreenGrid& snapshot(std::size_t i) const;
  std::size_t snapshot_count() const { return snapshots_.size(); }

  // Where the cursor was shown at the last key read (-1 before any).
  int cursor_column() const { return grid_.cursor_column; }
  int cursor_row() const { return grid_.cursor_row; }
  // Writes that fell outside the grid or beyond the terminal's size.
  int offscreen_writes() const { return offscreen_writes_; }
  // Calls of read_key, suspend and resume, and the signals raised, in order,
  // for tests of hand-overs.
  const std::vector<std::string>& events() const { return events_; }
  bool initialised() const { return initialised_; }
  int refreshes() const { return refreshes_; }
  int releases() const { return releases_; }

 private:
  static constexpr int SNAPSHOT = -1;  // the marker in the key queue
  static constexpr int LOST = -2;      // the terminal's end in the key queue
  static constexpr int RESIZE = -3;    // the next of `resizes_` in the key queue
  // A signal s in the key queue is SIGNAL_BELOW - s.
  static constexpr int SIGNAL_BELOW = -100;
  // Throws EndSignal when the front of the key queue is a signal, after a snapshot.
  void raise_queued_signal();

  ScreenGrid grid_;
  std::vector<ScreenGrid> snapshots_;
  std::deque<int> keys_;
  std::deque<TerminalSize> resizes_;
  TerminalSize size_;
  std::uint8_t attribute_ = 0x07;
  int column_ = 0;
  int row_ = 0;
  int offscreen_writes_ = 0;
  bool init_fails_ = false;
  bool initialised_ = false;
  int releases_ = 0;
  int refreshes_ = 0;
  std::vector<std::string> events_;
};

}  // namespace mivo
