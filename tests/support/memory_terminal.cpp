// The in-memory terminal used by the tests.
#include "support/memory_terminal.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/keys.h"
#include "text/characters.h"
#include "text/text_cells.h"

namespace mivo {

// Plays a terminal from memory. The push calls append to one queue, where keys stand as their
// codes and everything else as negative markers; read_key and refresh consume it from the front,
// so an event takes effect exactly where the script placed it. Drawing goes through a write
// position and a current attribute into the grid, and a snapshot is a copy of that grid. Sizes for
// resizes wait in a second queue that must stay in step with the markers in the first.
MemoryTerminal::MemoryTerminal() = default;

namespace {

// The script with every character beyond ASCII given by name, as parse_keys
// takes it: a UTF-8 character by its code, any other byte as a raw byte.
std::string ascii_script(std::string_view script) {
  std::string out;
  for (std::size_t at = 0; at < script.size();) {
    // ASCII is copied untouched, which keeps names such as <Down> intact for parse_keys.
    if (static_cast<unsigned char>(script[at]) < 0x80) {
      out += script[at++];
      continue;
    }
    TextChar c = char_at(script, at);
    const auto byte = static_cast<unsigned char>(script[at]);
    out += c.pc_byte ? key_name(raw_byte_key(byte)) : key_name(static_cast<int>(c.shown));
    at += c.bytes;
  }
  return out;
}

}  // namespace

void MemoryTerminal::push_keys(std::string_view script) {
  constexpr std::string_view MARKER = "<Snap>";
  // Needs a name of its own: rest is a view into this string for the whole loop.
  const std::string ascii = ascii_script(script);
  std::string_view rest = ascii;
  for (;;) {
    std::size_t at = rest.find(MARKER);
    // "a<Snap>b" queues a, SNAPSHOT, b. With no marker left, at is npos and substr takes all that
    // remains.
    for (int code : parse_keys(rest.substr(0, at))) keys_.push_back(code);
    if (at == std::string_view::npos) return;
    keys_.push_back(SNAPSHOT);
    rest.remove_prefix(at + MARKER.size());
  }
}

void MemoryTerminal::push_key(int code) { keys_.push_back(code); }

void MemoryTerminal::push_resize(TerminalSize size) {
  // One marker goes with one size; read_key pops both together.
  keys_.push_back(RESIZE);
  resizes_.push_back(size);
}

// Signal 15 is queued as -100 - 15 = -115, well below the other markers (-1 to -3).
void MemoryTerminal::push_signal(int signal) { keys_.push_back(SIGNAL_BELOW - signal); }

// read_key leaves this marker in the queue, so each later read throws again and nothing queued
// behind it is reached.
void MemoryTerminal::push_terminal_lost() { keys_.push_back(LOST); }

void MemoryTerminal::raise_queued_signal() {
  if (keys_.empty() || keys_.front() > SIGNAL_BELOW) return;
  int signal = SIGNAL_BELOW - keys_.front();
  // Popped before the throw, so a caller that catches EndSignal carries on with the next entry.
  keys_.pop_front();
  events_.push_back("signal " + std::to_string(signal));
  snapshots_.push_back(grid_);
  throw EndSignal{signal};
}

void MemoryTerminal::refresh() {
  ++refreshes_;
  raise_queued_signal();
}

bool MemoryTerminal::init() {
  if (init_fails_) return false;
  initialised_ = true;
  return true;
}

void MemoryTerminal::release() {
  // Counts only a release that follows a successful init; a repeated one adds nothing.
  if (initialised_) ++releases_;
  initialised_ = false;
}

void MemoryTerminal::move(int column, int row) {
  column_ = column;
  row_ = row;
}

void MemoryTerminal::put_char(const ScreenChar& c) {
  // A width of 0 still takes one cell.
  const int width = c.width > 1 ? c.width : 1;
  const bool in_row = row_ >= 0 && row_ < ROWS;
  if (in_row && column_ >= 0 && column_ < COLUMNS) {
    if (column_ + width <= COLUMNS) {
      grid_.put(column_, row_, c, attribute_);
    } else {
      // A wide character cut by the grid's right edge shows as blanks there.
      for (int x = column_; x < COLUMNS; ++x) grid_.put(x, row_, ScreenChar(U' '), attribute_);
    }
  }
  // Measured against the current size as well as the grid: at 60x20, a write at column 70 of row 3
  // is stored and counted too.
  if (!in_row || column_ < 0 || column_ >= std::min(COLUMNS, size_.columns) || row_ >= size_.rows) {
    ++offscreen_writes_;
  }
  // The position moves on even when nothing was stored.
  advance_write_position(column_, row_, width);
}

void MemoryTerminal::put_text(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    TextCell cell = cell_at(text, at);
    // Cells of width 0 are skipped, but their bytes are still consumed below.
    if (cell.shown.width > 0) put_char(cell.shown);
    at += cell.bytes;
  }
}

void MemoryTerminal::clear() {
  for (auto& row : grid_.cells) row.fill(Cell{U' ', attribute_});
  column_ = 0;
  row_ = 0;
}

void MemoryTerminal::clear_to_end_of_row() {
  if (row_ < 0 || row_ >= ROWS || column_ >= COLUMNS) return;
  clear_row_from(grid_.cells[static_cast<std::size_t>(row_)], column_, attribute_);
}

TerminalCell MemoryTerminal::read_cell(int column, int row) const {
  // Off the grid this gives a default cell, where ScreenGrid::cell throws.
  if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return {};
  return grid_.cell(column, row);
}

int MemoryTerminal::read_key() {
  // Set before the markers are handled, so that the snapshots taken below carry this cursor.
  grid_.cursor_column = column_;
  grid_.cursor_row = row_;
  // Runs before the other checks: a script ending in "<Snap>" gets its snapshot before the
  // exception, and two markers in a row take two.
  while (!keys_.empty() && keys_.front() == SNAPSHOT) {
    snapshots_.push_back(grid_);
    keys_.pop_front();
  }
  raise_queued_signal();
  if (!keys_.empty() && keys_.front() == LOST) throw TerminalLost();
  if (!keys_.empty() && keys_.front() == RESIZE) {
    keys_.pop_front();
    size_ = resizes_.front();
    resizes_.pop_front();
    events_.push_back("resize " + std::to_string(size_.columns) + "x" + std::to_string(size_.rows));
    return CTRL_L;
  }
  if (keys_.empty()) {
    throw std::runtime_error("MemoryTerminal: the program waits for a key but no scripted key is left\n" +
                             dump());
  }
  int code = keys_.front();
  keys_.pop_front();
  events_.push_back("key " + key_name(code));
  return code;
}

void MemoryTerminal::suspend() { events_.push_back("suspend"); }
void MemoryTerminal::resume() { events_.push_back("resume"); }

const ScreenGrid& MemoryTerminal::snapshot(std::size_t i) const {
  if (i >= snapshots_.size()) throw std::out_of_range("MemoryTerminal: no such snapshot");
  return snapshots_[i];
}

const ScreenGrid::Cell& ScreenGrid::cell(int column, int row) const {
  if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) {
    throw std::out_of_range("ScreenGrid: no cell at that position");
  }
  return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

ScreenGrid::Cell& ScreenGrid::cell(int column, int row) {
  // Casting const away is sound here because this overload runs only on a non-const grid.
  return const_cast<Cell&>(static_cast<const ScreenGrid&>(*this).cell(column, row));
}

void ScreenGrid::put(int column, int row, const ScreenChar& c, std::uint8_t attr) {
  // Checked before the count goes up, so a rejected put leaves puts unchanged.
  cell(column, row);  // on the grid, or out_of_range
  ++puts;
  // Gets the whole row, since overwriting half of a wide character also changes the cell beside
  // it.
  put_in_row(cells[static_cast<std::size_t>(row)], column, c, attr);
}

namespace {

// A cell's character with its marks, as UTF-8.
std::string shown_text(const ScreenChar& c) {
  // The tail's character is 0, so it is recognised before the control-character test sees it.
  if (c == ScreenGrid::WIDE_TAIL) return {};
  if (is_control_character(c.ch)) return "?";
  std::string out = encode_utf8(c.ch);
  for (char32_t joined : c.joined) {
    if (joined != 0) out += encode_utf8(joined);
  }
  return out;
}

}  // namespace

std::string ScreenGrid::text(Region region) const {
  std::string out;
  for (int r = region.top; r <= region.bottom; ++r) {
    // A wide character adds one character for two cells, so offsets in the result match columns
    // only in rows without any. A region reaching off the grid throws out_of_range.
    for (int c = region.left; c <= region.right; ++c) out += shown_text(cell(c, r).ch);
    out += "|\n";
  }
  return out;
}

std::string ScreenGrid::attrs(Region region,
                                  const std::vector<std::pair<std::uint8_t, char>>& legend) const {
  std::string out;
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) {
      char letter = '?';
      // The first matching entry wins when an attribute is listed twice.
      for (const auto& [attr, l] : legend) {
        if (attr == cell(c, r).attr) {
          letter = l;
          break;
        }
      }
      out += letter;
    }
    out += "|\n";
  }
  return out;
}

std::string ScreenGrid::dump() const {
  // Four blanks, as wide as the "%2d  " row labels, so that the column digits line up with the
  // cells; column 37 is headed 7.
  std::string out = "    ";
  for (int c = 0; c < COLUMNS; ++c) out += static_cast<char>('0' + c % 10);
  out += "\n";
  for (int r = 0; r < ROWS; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d  ", r);
    out += label;
    for (int c = 0; c < COLUMNS; ++c) out += shown_text(cell(c, r).ch);
    out += "|";
    // Before the first read_key the cursor row is -1 and no row is marked.
    if (r == cursor_row) {
      out += " cursor at column " + std::to_string(cursor_column);
    }
    out += "\n";
  }
  return out;
}

}  // namespace mivo
