// The in-memory terminal used by the tests.
#include "support/memory_terminal.h"

#include <cstdio>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace mivo {

MemoryTerminal::MemoryTerminal() = default;

void MemoryTerminal::push_keys(std::string_view script) {
  constexpr std::string_view MARKER = "<Snap>";
  for (;;) {
    std::size_t at = script.find(MARKER);
    for (int code : parse_keys(script.substr(0, at))) keys_.push_back(code);
    if (at == std::string_view::npos) return;
    keys_.push_back(SNAPSHOT);
    script.remove_prefix(at + MARKER.size());
  }
}

void MemoryTerminal::push_key(int code) { keys_.push_back(code); }

void MemoryTerminal::push_signal(int signal) { keys_.push_back(SIGNAL_BELOW - signal); }

void MemoryTerminal::push_terminal_lost() { keys_.push_back(LOST); }

void MemoryTerminal::raise_queued_signal() {
  if (keys_.empty() || keys_.front() > SIGNAL_BELOW) return;
  int signal = SIGNAL_BELOW - keys_.front();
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
  if (initialised_) ++releases_;
  initialised_ = false;
}

void MemoryTerminal::move(int column, int row) {
  column_ = column;
  row_ = row;
}

void MemoryTerminal::put_char(std::uint8_t c) {
  if (row_ >= 0 && row_ < ROWS && column_ >= 0 && column_ < COLUMNS) {
    grid_.cell(column_, row_) = Cell{c, attribute_};
  } else {
    ++offscreen_writes_;
  }
  ++column_;
  if (column_ >= COLUMNS && row_ >= 0 && row_ < ROWS && column_ - 1 < COLUMNS) {
    column_ = 0;
    ++row_;
  }
}

void MemoryTerminal::clear() {
  for (auto& row : grid_.cells) row.fill(Cell{' ', attribute_});
  column_ = 0;
  row_ = 0;
}

void MemoryTerminal::clear_to_end_of_row() {
  if (row_ < 0 || row_ >= ROWS || column_ >= COLUMNS) return;
  for (int c = column_ < 0 ? 0 : column_; c < COLUMNS; ++c) grid_.cell(c, row_) = Cell{' ', attribute_};
}

int MemoryTerminal::read_key() {
  grid_.cursor_column = column_;
  grid_.cursor_row = row_;
  while (!keys_.empty() && keys_.front() == SNAPSHOT) {
    snapshots_.push_back(grid_);
    keys_.pop_front();
  }
  raise_queued_signal();
  if (!keys_.empty() && keys_.front() == LOST) throw TerminalLost();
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
  return const_cast<Cell&>(static_cast<const ScreenGrid&>(*this).cell(column, row));
}

std::string ScreenGrid::text(Region region) const {
  std::string out;
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) {
      std::uint8_t ch = cell(c, r).ch;
      out += ascii_shown(ch);
    }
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
  std::string out = "    ";
  for (int c = 0; c < COLUMNS; ++c) out += static_cast<char>('0' + c % 10);
  out += "\n";
  for (int r = 0; r < ROWS; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d  ", r);
    out += label;
    for (int c = 0; c < COLUMNS; ++c) {
      std::uint8_t ch = cell(c, r).ch;
      out += ascii_shown(ch);
    }
    out += "|";
    if (r == cursor_row) {
      out += " cursor at column " + std::to_string(cursor_column);
    }
    out += "\n";
  }
  return out;
}

}  // namespace mivo
