// The in-memory terminal used by the tests.
#include "platform/memory_terminal.h"

#include <cstdio>
#include <stdexcept>

#include "platform/keys.h"

namespace mivo {

// Stands in for a screen with a grid of cells and for a keyboard with a queue of scripted keys.
// Drawing fills cells_ at the write position with the current attribute, and text, attrs and dump
// turn the cells back into strings. read_key takes the keys in the order they were pushed and logs
// them in events_ together with suspend and resume, so their relative order can be checked.
MemoryTerminal::MemoryTerminal() = default;

void MemoryTerminal::push_keys(std::string_view script) {
  for (int code : parse_keys(script)) keys_.push_back(code);
}

void MemoryTerminal::push_key(int code) { keys_.push_back(code); }

bool MemoryTerminal::init() {
  if (init_fails_) return false;
  initialised_ = true;
  return true;
}

void MemoryTerminal::release() {
  // Only a release that follows a successful init counts; a repeated one leaves the number as it
  // is.
  if (initialised_) ++releases_;
  initialised_ = false;
}

void MemoryTerminal::move(int column, int row) {
  column_ = column;
  row_ = row;
}

void MemoryTerminal::put_char(std::uint8_t c) {
  if (row_ >= 0 && row_ < ROWS && column_ >= 0 && column_ < COLUMNS) {
    cells_[row_][column_] = Cell{c, attribute_};
  } else {
    ++offscreen_writes_;
  }
  ++column_;
  // True only when column_ is now exactly COLUMNS, that is, after a write in the last column.
  // Writes further right do not wrap. After the last row row_ becomes ROWS, so the next character
  // counts as offscreen.
  if (column_ >= COLUMNS && row_ >= 0 && row_ < ROWS && column_ - 1 < COLUMNS) {
    column_ = 0;
    ++row_;
  }
}

void MemoryTerminal::clear() {
  for (auto& row : cells_) row.fill(Cell{' ', attribute_});
  column_ = 0;
  row_ = 0;
}

void MemoryTerminal::clear_to_end_of_row() {
  if (row_ < 0 || row_ >= ROWS || column_ >= COLUMNS) return;
  // A negative column clears from 0, and the write position stays where it was.
  for (int c = column_ < 0 ? 0 : column_; c < COLUMNS; ++c) cells_[row_][c] = Cell{' ', attribute_};
}

int MemoryTerminal::read_key() {
  // Saved before the queue is checked, so that the dump in the exception shows where the program
  // was waiting.
  cursor_column_ = column_;
  cursor_row_ = row_;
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

const MemoryTerminal::Cell& MemoryTerminal::cell(int column, int row) const {
  if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) {
    throw std::out_of_range("MemoryTerminal: no cell at that position");
  }
  return cells_[row][column];
}

std::string MemoryTerminal::text(Region region) const {
  std::string out;
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) {
      // Both region edges are inclusive, and cell() throws for a region that leaves the grid.
      std::uint8_t ch = cell(c, r).ch;
      out += (ch >= 32 && ch <= 126) ? static_cast<char>(ch) : '?';
    }
    out += "|\n";
  }
  return out;
}

std::string MemoryTerminal::attrs(Region region,
                                  const std::vector<std::pair<std::uint8_t, char>>& legend) const {
  std::string out;
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) {
      char letter = '?';
      for (const auto& [attr, l] : legend) {
        // The first matching legend entry wins; an attribute the legend lacks shows as '?'.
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

std::string MemoryTerminal::dump() const {
  std::string out = "    ";
  for (int c = 0; c < COLUMNS; ++c) out += static_cast<char>('0' + c % 10);
  out += "\n";
  for (int r = 0; r < ROWS; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d  ", r);
    out += label;
    for (int c = 0; c < COLUMNS; ++c) {
      std::uint8_t ch = cells_[r][c].ch;
      out += (ch >= 32 && ch <= 126) ? static_cast<char>(ch) : '?';
    }
    out += "|";
    // Marks the row of the last read_key, not the current write position.
    if (r == cursor_row_) {
      out += " cursor at column " + std::to_string(cursor_column_);
    }
    out += "\n";
  }
  return out;
}

}  // namespace mivo
