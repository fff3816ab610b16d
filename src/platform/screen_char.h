// What one character of the screen is made of: a character, the marks drawn over it and the cells it takes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mivo {

// The terminals are handed characters, never bytes: which character a byte
// of a text shows as is decided above them, by the text rule.
struct ScreenChar {
  // The combining marks one character position can carry.
  static constexpr std::size_t MARKS_MAX = 4;

  char32_t ch = U' ';
  // Cells taken: 1, or 2 for a wide character, which covers the next cell too.
  std::uint8_t width = 1;
  // Combining marks drawn over the character, in order; 0 after the last.
  std::array<char32_t, MARKS_MAX> marks{};

  constexpr ScreenChar(char32_t c = U' ', std::uint8_t cells = 1) : ch(c), width(cells) {}

  // Adds a mark; false, and the mark left out, when the character holds as many as it can.
  constexpr bool add_mark(char32_t mark) {
    for (char32_t& m : marks) {
      if (m == 0) {
        m = mark;
        return true;
      }
    }
    return false;
  }
  constexpr bool operator==(const ScreenChar&) const = default;
};

// A character that a terminal must never receive as it is: a C0 control,
// DEL, or a C1 control.
constexpr bool is_control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// What a cell shows where the terminal can show only ASCII: printable ASCII
// as itself, every other character as "?" in each of its cells.
constexpr char ascii_shown(char32_t c) { return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?'; }

}  // namespace mivo
