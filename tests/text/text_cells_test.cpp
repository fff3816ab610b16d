// Tests for grouping a text into the character positions the screen shows.
#include "text/text_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace mivo {
namespace {

// A text as its positions: each as U+XXXX, "+U+XXXX" for a mark drawn over
// it, "/n" for the bytes when more than one, "w0"/"w2" for widths other than 1.
std::string positions(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    TextCell cell = cell_at(text, at);
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cell.shown.ch));
    if (!out.empty()) out += ' ';
    out += buf;
    for (char32_t mark : cell.shown.joined) {
      if (mark == 0) continue;
      std::snprintf(buf, sizeof buf, "+U+%04X", static_cast<unsigned>(mark));
      out += buf;
    }
    if (cell.bytes != 1) out += "/" + std::to_string(cell.bytes);
    if (cell.shown.width != 1) out += "w" + std::to_string(cell.shown.width);
    at += cell.bytes;
  }
  return out;
}

TEST(TextCells, EachPositionIsACharacterWithTheZeroWidthCharactersAfterIt) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"ASCII", "ab", "U+0061 U+0062"},
      {"a combining acute over its letter", "e\xCC\x81x", "U+0065+U+0301/3 U+0078"},
      {"two marks", "a\xCC\x81\xCC\xA3", "U+0061+U+0301+U+0323/5"},
      {"a wide character with a mark", "\xE6\x97\xA5\xCC\x81", "U+65E5+U+0301/5w2"},
      {"format characters join but are not drawn", "a\xE2\x80\x8B\xE2\x80\xAE" "b", "U+0061/7 U+0062"},
      {"marks with nothing before them", "\xCC\x81\xCC\x81z", "U+0020/4w0 U+007A"},
      {"a PC byte takes no mark of its own", "\x82\xCC\x81", "U+00E9+U+0301/3"},
      {"more marks than a position carries", "a\xCC\x81\xCC\x82\xCC\x83\xCC\x84\xCC\x85",
       "U+0061+U+0301+U+0302+U+0303+U+0304/11"},
      // A grapheme cluster is one position, handed to the terminal whole.
      {"a syllable with a spacing vowel sign", "\u0915\u093F", "U+0915+U+093F/6w2"},
      {"an emoji sequence", "\U0001F469\u200D\U0001F4BB", "U+1F469+U+200D+U+1F4BB/11w2"},
      {"a flag", "\U0001F1F3\U0001F1F4", "U+1F1F3+U+1F1F4/8w2"},
      {"a keycap", "1\uFE0F\u20E3", "U+0031+U+FE0F+U+20E3/7w2"},
      {"a longer sequence keeps the emoji that fit, without a joiner last",
       "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "U+1F468+U+200D+U+1F469+U+200D+U+1F467/25w2"},
      {"tag characters are not drawn", "\U0001F3F4\U000E0067\U000E0062\U000E007F", "U+1F3F4/16w2"},
      {"a joiner that joins nothing is not drawn", "a\u200D" "b", "U+0061/4 U+0062"},
      {"a skin tone goes with its emoji", "\U0001F44D\U0001F3FB", "U+1F44D+U+1F3FB/8w2"},
  };
  for (const Case& c : cases) EXPECT_EQ(positions(c.text), c.expected) << c.what;
}

TEST(TextCells, ThePositionHoldingAByteStartsAtItsCharacter) {
  const std::string text = "a\xE6\x97\xA5" "e\xCC\x81z";  // a, 日, é as e and a mark, z
  struct Case {
    std::size_t at;
    std::size_t start;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {8, 8}, {20, 8}};
  for (const Case& c : cases) EXPECT_EQ(cell_start(text, c.at), c.start) << c.at;
  EXPECT_EQ(cell_start("", 0), 0u);

  // Regional indicators pair from the text's start: a flag, then a flag, then a lone one.
  const std::string flags = "\U0001F1F3\U0001F1F4\U0001F1F3\U0001F1F4\U0001F1F3";
  for (std::size_t at = 0; at < flags.size(); ++at) EXPECT_EQ(cell_start(flags, at), at / 8 * 8) << at;
}

}  // namespace
}  // namespace mivo
