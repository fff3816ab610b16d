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

// True for a byte that is an ASCII control character: 0 to 31 and 127.
inline bool is_control_byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

// The cells the whole text takes.
int text_width(std::string_view text);

// The characters of the text as a reader counts them: its character positions.
std::size_t char_count(std::string_view text);

// The longest start of the text made of whole character positions that fits
// in `cells` cells.
using TextPrefix = TextSpan;
inline TextPrefix first_cells(std::string_view text, int cells);

namespace text_detail {
// first_cells of a text whose start is not printable ASCII as far as it looks.
TextPrefix first_cells_of_any(std::string_view text, int cells);
// How many of the first `limit` bytes are printable ASCII before the first
// one that is not: eight at a time while none of them has its high bit set,
// is DEL (whose high bit adding one sets) or is below a blank (whose high
// bit taking a blank away sets, the lowest such byte's at least).
inline std::size_t printable_ascii_start(const char* bytes, std::size_t limit) {
  constexpr std::uint64_t ONES = 0x0101010101010101;
  constexpr std::uint64_t HIGH = 0x8080808080808080;
  const auto printable = [](const char* at) {
    std::uint64_t w;
    __builtin_memcpy(&w, at, 8);
    return ((w | (w + ONES) | (w - ONES * 0x20)) & HIGH) == 0;
  };
  std::size_t at = 0;
  for (; at + 8 <= limit; at += 8) {
    if (!printable(bytes + at)) {
      limit = at + 8;  // a byte among these eight is not
      break;
    }
  }
  // Fewer than eight left after whole words of printable bytes: the last
  // eight, which overlap those, settle them at once.
  if (at < limit && limit >= 8 && at + 8 > limit && printable(bytes + limit - 8)) return limit;
  while (at < limit && static_cast<unsigned char>(bytes[at] - 0x20) < 0x5F) ++at;
  return at;
}
}  // namespace text_detail

inline TextPrefix first_cells(std::string_view text, int cells) {
  // Printable ASCII as far as one byte past the cells (which could join the
  // last one kept) takes a cell a byte: most values of most reports.
  const std::size_t room = cells > 0 ? static_cast<std::size_t>(cells) : 0;
  const std::size_t looked_at = text.size() < room + 1 ? text.size() : room + 1;
  if (text_detail::printable_ascii_start(text.data(), looked_at) == looked_at) {
    const std::size_t kept = text.size() < room ? text.size() : room;
    return {kept, static_cast<int>(kept)};
  }
  return text_detail::first_cells_of_any(text, cells);
}

// The UTF-8 bytes of a character; empty for a value that is no character
// (a surrogate, or above U+10FFFF).
std::string encode_utf8(char32_t c);

}  // namespace mivo
