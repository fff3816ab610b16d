// Reading a text's bytes as characters with their display widths: the one text rule of the program.
//
// A valid UTF-8 sequence (shortest form, no surrogates) is one character;
// every other byte is a character of its own, shown by its PC (code page
// 437) glyph, so that data written by PC programs reads as it always did.
// Control bytes are shown by their glyphs too, and so is each byte of a
// UTF-8 sequence for a control character (U+0080 to U+009F), so that no
// control character ever reaches a terminal. Widths come from utf8proc, not
// from the locale, so that a report is the same on every machine.
//
// Texts are measured and cut in grapheme clusters, the characters a reader
// sees, as utf8proc finds their breaks: a letter with its marks, a syllable
// with its vowel signs, an emoji sequence. A cluster's cells are the sum of
// its characters' (a spacing mark counts one, a nonspacing or enclosing mark
// none), except that an emoji sequence takes two: emoji joined by a
// zero-width joiner, a flag's pair of regional indicators, a character with
// the emoji variation selector U+FE0F (so a keycap), and an emoji with a skin
// tone modifier. A PC byte starts a cluster of its own, which marks after it
// join as they join any character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mivo {

struct TextChar {
  char32_t shown = 0;     // what the character looks like on screen
  std::uint8_t bytes = 0; // how many bytes of the text it takes, 1 to 4
  // Its own cells: 2 wide, 0 for a nonspacing or enclosing mark, a joiner or
  // a format character, 1 otherwise (a spacing mark too).
  std::uint8_t width = 0;
  bool pc_byte = false;   // a single byte shown by its PC glyph, not a UTF-8 character
  bool mark = false;      // a combining mark (nonspacing, enclosing or spacing), drawn with the character before
};

// The character that starts at byte `at` of the text; `at` must be inside it.
TextChar char_at(std::string_view text, std::size_t at);

// A run of the text and the cells it takes.
struct TextSpan {
  std::size_t bytes = 0;
  int width = 0;
};

// The grapheme cluster that starts at byte `at`, which must be the start of
// one (the text's start, or the end of the cluster before).
TextSpan cluster_at(std::string_view text, std::size_t at);

// The character position that starts at byte `at`: the cluster there with
// the clusters of no cells that follow it (a format character, a mark with
// nothing to join), so that the cursor never stops where nothing shows.
// Zero-width clusters at the very start of a text make a position of their own.
TextSpan position_at(std::string_view text, std::size_t at);

// The cells the whole text takes.
int text_width(std::string_view text);

// The characters of the text as a reader counts them: its character positions.
std::size_t char_count(std::string_view text);

// The longest start of the text made of whole character positions that fits
// in `cells` cells.
using TextPrefix = TextSpan;
TextPrefix first_cells(std::string_view text, int cells);

// The UTF-8 bytes of a character; empty for a value that is no character
// (a surrogate, or above U+10FFFF).
std::string encode_utf8(char32_t c);

}  // namespace mivo
