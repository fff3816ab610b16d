// Reading a text's bytes as characters with their display widths: the one text rule of the program.
//
// A valid UTF-8 sequence (shortest form, no surrogates) is one character;
// every other byte is a character of its own, shown by its PC (code page
// 437) glyph, so that data written by PC programs reads as it always did.
// Control bytes are shown by their glyphs too, and so is each byte of a
// UTF-8 sequence for a control character (U+0080 to U+009F), so that no
// control character ever reaches a terminal. Widths come from utf8proc, not
// from the locale, so that a report is the same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mivo {

struct TextChar {
  char32_t shown = 0;     // what the character looks like on screen
  std::uint8_t bytes = 0; // how many bytes of the text it takes, 1 to 4
  std::uint8_t width = 0; // cells: 2 wide, 0 joining the character before, 1 otherwise
  bool pc_byte = false;   // a single byte shown by its PC glyph, not a UTF-8 character
  bool mark = false;      // a combining mark of width 0, drawn over the character before
};

// The character that starts at byte `at` of the text; `at` must be inside it.
TextChar char_at(std::string_view text, std::size_t at);

// The cells the whole text takes.
int text_width(std::string_view text);

// The characters of the text: each UTF-8 character counts one, and so does
// each byte that is not part of one.
std::size_t char_count(std::string_view text);

// The longest start of the text made of whole characters that fits in
// `cells` cells, with the zero-width characters that join its last one.
struct TextPrefix {
  std::size_t bytes = 0;
  int width = 0;
};
TextPrefix first_cells(std::string_view text, int cells);

// The UTF-8 bytes of a character; empty for a value that is no character
// (a surrogate, or above U+10FFFF).
std::string encode_utf8(char32_t c);

}  // namespace mivo
