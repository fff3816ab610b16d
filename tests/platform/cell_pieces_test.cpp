// Tests for cutting a character position into the pieces a terminal library places.
#include "platform/cell_pieces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace mivo {
namespace {

// The C library's cells for the characters of the cases, as glibc counts them.
int c_library_cells(char32_t c) {
  // The default of 1 takes in the spacing marks U+093F and U+0903 and the two flag halves, which
  // is why they get pieces of their own in the cases below. A new case with a character of no
  // cells or of two needs that character added here.
  switch (c) {
    case U'\u0301': case U'\u200D': case U'\uFE0F': case U'\u20E3': case U'\u1161':
      return 0;
    case U'\u65E5': case U'\u1100': case U'\U0001F469': case U'\U0001F4BB': case U'\U0001F44D': case U'\U0001F3FB':
      return 2;
    case U'\u2028':
      return -1;
    default:
      return 1;
  }
}

// Needs at least one character: the first makes the position and the others join it in order. The
// cells are the width the text gives the position, which may differ from what the C library
// counts.
ScreenChar position(std::u32string chars, std::uint8_t cells) {
  ScreenChar c(chars[0], cells);
  for (std::size_t i = 1; i < chars.size(); ++i) c.add_joined(chars[i]);
  return c;
}

// The plan as text: each piece as its characters and cells, "+" between
// characters, then the blanks; "?" for a position shown as question marks.
std::string plan_text(const CellPlan& plan) {
  if (!plan.shown) return "?";
  std::string out;
  for (std::size_t i = 0; i < plan.count; ++i) {
    if (i > 0) out += ' ';
    const CellPiece& piece = plan.pieces[i];
    // A zero ends the characters of a piece that does not fill its array.
    for (std::size_t k = 0; k < piece.chars.size() && piece.chars[k] != 0; ++k) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%sU+%04X", k > 0 ? "+" : "", static_cast<unsigned>(piece.chars[k]));
      out += buf;
    }
    out += "w" + std::to_string(piece.width);
  }
  if (plan.blanks > 0) out += " +" + std::to_string(plan.blanks) + " blank";
  return out;
}

// The C library's cells are weighed against the position's own. The keycap has 1 + 0 + 0 cells in
// a position of 2, so one blank follows. The thumb and its skin tone would take 2 + 2 cells in a
// position of 2, so the tone is dropped. U+65E5 takes 2 cells where the text has 1, so the
// position is not shown.
TEST(CellPieces, APositionGoesToItsCellsAsTheCLibraryPlacesItsCharacters) {
  struct Case {
    const char* what;
    ScreenChar c;
    const char* plan;
  } cases[] = {
      {"a letter", position(U"a", 1), "U+0061w1"},
      {"a letter with a combining mark", position(U"e\u0301", 1), "U+0065+U+0301w1"},
      {"a wide character", position(U"\u65E5", 2), "U+65E5w2"},
      {"a spacing vowel sign takes a cell of its own", position(U"\u0915\u093F", 2), "U+0915w1 U+093Fw1"},
      {"a flag's halves go one after the other", position(U"\U0001F1F3\U0001F1F4", 2), "U+1F1F3w1 U+1F1F4w1"},
      {"an emoji after a joiner stays with the emoji before", position(U"\U0001F469\u200D\U0001F4BB", 2),
       "U+1F469+U+200D+U+1F4BBw2"},
      {"a keycap without its emoji selector, and a blank", position(U"1\uFE0F\u20E3", 2), "U+0031+U+20E3w1 +1 blank"},
      {"a heart without its emoji selector, and a blank", position(U"\u2764\uFE0F", 2), "U+2764w1 +1 blank"},
      {"an emoji without its skin tone", position(U"\U0001F44D\U0001F3FB", 2), "U+1F44Dw2"},
      {"a joiner left last is left out", position(U"\U0001F469\u200D\U0001F3FB", 2), "U+1F469w2"},
      {"a Hangul syllable in conjoining letters", position(U"\u1100\u1161", 2), "U+1100+U+1161w2"},
      {"a wide character with a spacing mark", position(U"\u65E5\u0903", 3), "U+65E5w2 U+0903w1"},
      {"wider in the C library than in the text", position(U"\u65E5", 1), "?"},
      {"a character the C library cannot show", position(U"a\u2028", 1), "?"},
      {"a mark with nothing to draw it over", position(U"\u0301", 1), "?"},
  };
  // The width function is passed in, so the plans do not depend on the locale or the C library of
  // the machine that runs the test.
  for (const Case& c : cases) EXPECT_EQ(plan_text(plan_cells(c.c, c_library_cells)), c.plan) << c.what;
}

}  // namespace
}  // namespace mivo
