// What one character position of the screen is made of: its characters and the cells it takes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mivo {

// The terminals are handed characters, never bytes: which character a byte
// of a text shows as is decided above them, by the text rule. A position
// is one character as a reader sees it, drawn whole in its cells: a letter
// with its combining marks, a syllable with its vowel signs, an emoji
// sequence.
struct ScreenChar {
  // The characters after the first that one position can carry: with the
  // first, as many as a curses cell holds.
  static constexpr std::size_t JOINED_MAX = 4;

  char32_t ch = U' ';
  // Cells taken: 1, or more for a wide character or a cluster of several
  // that take cells of their own; it covers the cells after its first.
  std::uint8_t width = 1;
  // The characters drawn with the first in its cells, in order (combining
  // marks, joiners, the rest of an emoji sequence); 0 after the last.
  std::array<char32_t, JOINED_MAX> joined{};

  constexpr ScreenChar(char32_t c = U' ', std::uint8_t cells = 1) : ch(c), width(cells) {}

  // Adds a character; false, and the character left out, when the position
  // holds as many as it can.
  constexpr bool add_joined(char32_t c) {
    for (char32_t& j : joined) {
      if (j == 0) {
        j = c;
        return true;
      }
    }
    return false;
  }
  // Takes the character away from the end of the joined ones while it is last.
  constexpr void drop_trailing(char32_t c) {
    for (std::size_t i = JOINED_MAX; i-- > 0;) {
      if (joined[i] == 0) continue;
      if (joined[i] != c) return;
      joined[i] = 0;
    }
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
