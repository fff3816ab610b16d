// Tests for reading texts as characters, their widths and cutting them to a number of cells.
#include "text/characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/pc_glyphs.h"

namespace mivo {
namespace {

// A text as the characters it reads as: each as U+XXXX, "/n" for the bytes
// it takes when more than one, "w0"/"w2" for widths other than 1, "pc" for a
// byte shown by its PC glyph.
std::string characters(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    TextChar c = char_at(text, at);
    char buf[32];
    // %04X pads to four digits but does not cut, so characters past U+FFFF show five or six, as in
    // U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c.shown));
    if (!out.empty()) out += ' ';
    out += buf;
    if (c.bytes != 1) out += "/" + std::to_string(c.bytes);
    if (c.width != 1) out += "w" + std::to_string(c.width);
    if (c.pc_byte) out += "pc";
    // The loop ends only because each character takes at least one byte. For "e\xCC\x81" it steps
    // by 1 and then by 2 and returns "U+0065 U+0301/2w0".
    at += c.bytes;
  }
  return out;
}

TEST(TextCharacters, ReadsEachKindOfTextByTheOneRule) {
  // Where the bytes are not valid UTF-8, only the first is taken, as its PC glyph, and reading
  // goes on at the very next one. So the overlong \xE0\x80\xAF gives three glyphs, and in \xC3x
  // the x is still read as a letter. The control byte text is built with its length of 4, since it
  // ends in a NUL that a plain literal would lose.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"ASCII", "Ab 1~", "U+0041 U+0062 U+0020 U+0031 U+007E"},
      {"Latin-1 range letters", "Straße é", "U+0053 U+0074 U+0072 U+0061 U+00DF/2 U+0065 U+0020 U+00E9/2"},
      {"CJK is wide", "日本", "U+65E5/3w2 U+672C/3w2"},
      {"fullwidth letter", "\xEF\xBC\xA1", "U+FF21/3w2"},
      {"combining acute joins the e", "e\xCC\x81", "U+0065 U+0301/2w0"},
      {"a spacing mark takes a cell", "\xE0\xA4\x95\xE0\xA4\xBF", "U+0915/3 U+093F/3"},
      {"emoji", "\xF0\x9F\x98\x80", "U+1F600/4w2"},
      {"zero-width joiner", "a\xE2\x80\x8D" "b", "U+0061 U+200D/3w0 U+0062"},
      {"control bytes show as glyphs", std::string("\x01\x1b\x7f\x00", 4), "U+263Apc U+2190pc U+2302pc U+0020pc"},
      {"PC bytes 128-255", "\x82\x9a\xe1\xff", "U+00E9pc U+00DCpc U+00DFpc U+00A0pc"},
      {"lone continuation bytes", "\x80\xbf", "U+00C7pc U+2510pc"},
      {"overlong slash", "\xC0\xAF", "U+2514pc U+00BBpc"},
      {"overlong three bytes", "\xE0\x80\xAF", "U+03B1pc U+00C7pc U+00BBpc"},
      {"surrogate", "\xED\xA0\x80", "U+03C6pc U+00E1pc U+00C7pc"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "U+2320pc U+00C9pc U+00C7pc U+00C7pc"},
      {"truncated at the end", "ab\xE6\x97", "U+0061 U+0062 U+00B5pc U+00F9pc"},
      {"truncated before ASCII", "\xC3x", "U+251Cpc U+0078"},
      {"C1 control as UTF-8 stays bytes", "\xC2\x85", "U+252Cpc U+00E0pc"},
      {"first character past the C1 controls", "\xC2\xA0", "U+00A0/2"},
  };
  for (const Case& c : cases) EXPECT_EQ(characters(c.text), c.expected) << c.what;
}

// The mark flag is not the same as a width of zero: the zero-width space and the joiner take no
// cell and yet are no marks, while the spacing mark U+0903 is one.
TEST(TextCharacters, OnlyCombiningMarksOfWidthZeroAreDrawnOverTheCharacterBefore) {
  struct Case {
    const char* what;
    std::string character;
    bool mark;
  } cases[] = {
      {"combining acute", "\xCC\x81", true},
      {"enclosing keycap", "\xE2\x83\xA3", true},
      {"variation selector 16", "\xEF\xB8\x8F", true},
      {"a spacing mark", "\xE0\xA4\x83", true},
      {"zero-width space", "\xE2\x80\x8B", false},
      {"zero-width joiner", "\xE2\x80\x8D", false},
      {"right-to-left override", "\xE2\x80\xAE", false},
      {"line separator", "\xE2\x80\xA8", false},
      {"a letter", "a", false},
      {"a PC byte", "\x82", false},
  };
  for (const Case& c : cases) EXPECT_EQ(char_at(c.character, 0).mark, c.mark) << c.what;
}

TEST(TextCharacters, WidthsCountCells) {
  // Cells are neither bytes nor code points: the two accented letters take 6 bytes and 2 cells. In
  // "ab\xE6\x97" the cut-off sequence counts one cell for each of its bytes, which makes 4.
  struct Case {
    std::string text;
    int width;
  } cases[] = {
      {"", 0},          {"Müller", 6},       {"日本語", 6},        {"e\xCC\x81t\xCC\x81", 2},
      {"\x82t\x82", 3}, {"\xF0\x9F\x98\x80!", 3}, {"ab\xE6\x97", 4}, {"\xE2\x80\x8B", 0},
  };
  // The message spells the text out by code point, since marks and zero-width characters would be
  // hard to see in a failure.
  for (const Case& c : cases) EXPECT_EQ(text_width(c.text), c.width) << characters(c.text);
}

// A text as its character positions: each as its bytes and cells, "7w2".
std::string positions(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const TextSpan p = position_at(text, at);
    if (!out.empty()) out += ' ';
    out += std::to_string(p.bytes) + "w" + std::to_string(p.width);
    at += p.bytes;
  }
  return out;
}

// The cells of each kind of cluster, as terminals draw it; a text's cells
// are its positions' cells added up.
TEST(TextCharacters, ClustersTakeTheCellsTerminalsDrawThemIn) {
  // The byte counts add up over the joined code points: the family is four emoji of 4 bytes and
  // three joiners of 3, so 25. Regional indicators pair from the left, so three of them give a
  // flag, "8w2", and a single "4w1". A joiner links only emoji: after a letter it stays with the
  // letter, "4w1", and the emoji behind it starts a position of its own, "4w2". A skin tone after
  // a letter shares its position but keeps its own cells, 1 + 2 = 3.
  struct Case {
    const char* what;
    std::string text;
    const char* positions;
    int cells;
  } cases[] = {
      {"plain ASCII", "ab", "1w1 1w1", 2},
      {"a Devanagari syllable with its spacing vowel sign", "\u0915\u093F", "6w2", 2},
      {"a spacing mark after a run of ASCII", "ab\u0903", "1w1 4w2", 3},
      {"a lone spacing mark", "\u093F", "3w1", 1},
      {"e with a combining acute", "e\u0301", "3w1", 1},
      {"an emoji joined to another by a zero-width joiner", "\U0001F469\u200D\U0001F4BB", "11w2", 2},
      {"a family of four", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "25w2", 2},
      {"a flag", "\U0001F1F3\U0001F1F4", "8w2", 2},
      {"a flag and a lone regional indicator", "\U0001F1F3\U0001F1F4\U0001F1F3", "8w2 4w1", 3},
      {"a lone regional indicator", "\U0001F1F3", "4w1", 1},
      {"a keycap", "1\uFE0F\u20E3", "7w2", 2},
      {"a digit in an enclosing keycap without the emoji selector", "1\u20E3", "4w1", 1},
      {"a heart with the emoji selector", "\u2764\uFE0F", "6w2", 2},
      {"a letter with the emoji selector", "a\uFE0F", "4w2", 2},
      {"an emoji with a skin tone", "\U0001F44D\U0001F3FB", "8w2", 2},
      {"a skin tone after a letter is no emoji sequence", "a\U0001F3FB", "5w3", 3},
      {"a flag with its tag characters", "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
       "28w2", 2},
      {"a lone zero-width joiner", "\u200D", "3w0", 0},
      {"a zero-width joiner between letters joins no emoji", "a\u200Db", "4w1 1w1", 2},
      {"a zero-width joiner before an emoji after a letter", "a\u200D\U0001F4BB", "4w1 4w2", 3},
      {"CJK", "\u65E5\u672C", "3w2 3w2", 4},
      {"a CJK character with a spacing mark", "\u65E5\u0903", "6w3", 3},
      {"a Hangul syllable in conjoining letters", "\u1100\u1161\u11A8", "9w2", 2},
      {"a Hangul syllable and a final letter", "\uAC00\u11A8", "6w2", 2},
      {"a zero-width space joins the position before", "a\u200Bb", "4w1 1w1", 2},
      {"zero-width characters at the start are a position of their own", "\u0301\u200Bx", "5w0 1w1", 1},
      {"invalid UTF-8 is a byte a position", "\xE6\x97" "a", "1w1 1w1 1w1", 3},
      {"control bytes are PC bytes of a cell each", "\x01\x1B", "1w1 1w1", 2},
      {"a PC byte takes the marks after it", "\x82\xCC\x81" "a", "3w1 1w1", 2},
      {"a PC byte joins no emoji after a joiner", "\x01\u200D\U0001F4BB", "4w1 4w2", 3},
      {"a C1 control in UTF-8 is two PC bytes", "\xC2\x85", "1w1 1w1", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positions(c.text), c.positions) << c.what;
    // The total stands in the table instead of being summed from the positions, so text_width is
    // held to a fixed number and not to what position_at returns.
    EXPECT_EQ(text_width(c.text), c.cells) << c.what;
  }
}

// Runs of ASCII are counted apart from the rest: wherever a cluster begins
// after one, the text's cells and its cuts are those of its clusters one by one.
TEST(TextCharacters, RunsOfAsciiCountAsClustersWhereverTheyEnd) {
  // Each tail acts differently on the x before it: the spacing mark adds a cell, the accent and
  // the zero-width space add none, the emoji selector makes the x two cells wide, and the joiner
  // stays with the x while its emoji stands apart. The control byte and the wide character start
  // clusters of their own.
  const std::string joining[] = {"\u093F", "\u0301", "\uFE0F", "\u200D\U0001F4BB", "\u200B", "\x01", "\u65E5"};
  for (const std::string& tail : joining) {
    // Runs of 0 to 17 pass the lengths 8 and 16 on both sides, and a run of 0 puts the tail at the
    // text's start, where a mark has nothing to join. The zero to two y behind it check that
    // counting picks up again after the tail.
    for (std::size_t run = 0; run <= 17; ++run) {
      const std::string text = std::string(run, 'x') + tail + std::string(run % 3, 'y');
      std::vector<TextSpan> clusters;
      int cells = 0;
      // The step reads the cluster that the body has just pushed, so the vector is not empty by
      // then.
      for (std::size_t at = 0; at < text.size(); at += clusters.back().bytes) {
        clusters.push_back(cluster_at(text, at));
        cells += clusters.back().width;
      }
      EXPECT_EQ(text_width(text), cells) << run << " before " << characters(tail);
      for (int limit = 0; limit <= cells; ++limit) {
        TextPrefix expected;
        for (const TextSpan& c : clusters) {
          if (expected.width + c.width > limit) break;
          expected.bytes += c.bytes;
          expected.width += c.width;
        }
        const TextPrefix got = first_cells(text, limit);
        EXPECT_EQ(got.bytes, expected.bytes) << run << " before " << characters(tail) << " in " << limit;
        EXPECT_EQ(got.width, expected.width) << run << " before " << characters(tail) << " in " << limit;
      }
    }
  }
}

TEST(TextCharacters, CountsCharactersAsAReaderDoes) {
  EXPECT_EQ(char_count(""), 0u);
  EXPECT_EQ(char_count("abc"), 3u);
  EXPECT_EQ(char_count("e\u0301t\u0301"), 2u);
  // Seven code points make three characters: a syllable of two, an emoji sequence of three and a
  // flag of two.
  EXPECT_EQ(char_count("\u0915\u093F\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4"), 3u);
  // A cut-off sequence counts each of its bytes as a character, in line with the PC glyphs they
  // are shown by.
  EXPECT_EQ(char_count("\xE6\x97"), 2u);
}

TEST(TextCharacters, FirstCellsKeepsWholeCharactersThatFit) {
  struct Case {
    std::string text;
    int cells;
    std::string kept;
    int width;
  } cases[] = {
      {"Müller", 8, "Müller", 6},
      {"Müller", 2, "Mü", 2},
      {"日本語", 5, "日本", 4},
      {"日本語", 1, "", 0},
      {"日本語", 0, "", 0},
      {"e\xCC\x81xyz", 1, "e\xCC\x81", 1},  // the mark goes with its letter
      {"ab\xE6\x97", 3, "ab\xE6", 3},        // a cut-off sequence is bytes of width 1
      {"abc", -1, "", 0},
      {"abc\xCC\x81" "d", 3, "abc\xCC\x81", 3},  // a mark after a run of ASCII that fills the cells
      {"ab", 2, "ab", 2},
      {"ab\xE6\x97\xA5", 3, "ab", 2},
      {"\xCC\x81x", 0, "\xCC\x81", 0},  // a mark with nothing before it takes no cell
      // A cluster goes whole or not at all, with the positions of no cells after it.
      {"\u0915\u093F", 1, "", 0},
      {"a\u0915\u093F", 2, "a", 1},
      {"\U0001F469\u200D\U0001F4BBx", 1, "", 0},
      {"\U0001F469\u200D\U0001F4BBx", 2, "\U0001F469\u200D\U0001F4BB", 2},
      {"\U0001F1F3\U0001F1F4\U0001F1F3\U0001F1F4", 3, "\U0001F1F3\U0001F1F4", 2},
      {"1\uFE0F\u20E3", 1, "", 0},
      {"ab\u200B", 2, "ab\u200B", 2},
      {"abc\u0903", 3, "ab", 2},
  };
  for (const Case& c : cases) {
    TextPrefix p = first_cells(c.text, c.cells);
    EXPECT_EQ(c.text.substr(0, p.bytes), c.kept) << characters(c.text) << " in " << c.cells;
    EXPECT_EQ(p.width, c.width) << characters(c.text) << " in " << c.cells;
  }
}

// The printable ASCII bytes at a text's start are counted eight at a time
// and the last few by eight that overlap them: a byte that is not, at any
// place of texts of any length, ends the count there.
TEST(TextCharacters, PrintableAsciiStartStopsAtTheFirstByteThatIsNot) {
  // \x1F and \x7F lie just outside the printable range on either side, and the last three have the
  // high bit set, which makes them negative where char is signed.
  for (char stop : {'\n', '\0', '\x1F', '\x7F', '\x80', '\xC3', '\xFF'}) {
    // Sizes up to 26 cover texts shorter than one group of eight, exact multiples of it, and three
    // groups with a rest of 2. The source string has 30 characters, so substr gives the full size
    // each time.
    for (std::size_t size = 0; size <= 26; ++size) {
      // The space and the tilde are the two ends of the printable range and must still be counted.
      const std::string printable = std::string(" ~az09AZ!_") + std::string(20, 'm');
      std::string text = printable.substr(0, size);
      EXPECT_EQ(text_detail::printable_ascii_start(text.data(), text.size()), size) << size;
      for (std::size_t at = 0; at < size; ++at) {
        std::string t = text;
        // Just one byte is replaced and those after it stay printable, so a count that skipped
        // over the stop would come out larger than its index.
        t[at] = stop;
        EXPECT_EQ(text_detail::printable_ascii_start(t.data(), t.size()), at)
            << size << " with " << int(stop) << " at " << at;
      }
    }
  }
}

TEST(TextCharacters, EncodesCharactersAsUtf8) {
  EXPECT_EQ(encode_utf8(U'A'), "A");
  EXPECT_EQ(encode_utf8(U'é'), "\xC3\xA9");
  EXPECT_EQ(encode_utf8(U'€'), "\xE2\x82\xAC");
  EXPECT_EQ(encode_utf8(U'日'), "\xE6\x97\xA5");
  EXPECT_EQ(encode_utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
  // Surrogates and values past U+10FFFF have no UTF-8 form; the result is empty, not a replacement
  // character.
  EXPECT_EQ(encode_utf8(char32_t{0xD800}), "");
  EXPECT_EQ(encode_utf8(char32_t{0x110000}), "");
}

TEST(PcGlyphs, EveryByteHasAPrintableGlyphAndPrintableAsciiIsItself) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = pc_glyph(static_cast<std::uint8_t>(b));
    // Glyphs in the control ranges below 0x20 and from 0x7F to 0x9F are ruled out, since a
    // terminal could act on them instead of drawing them. The glyph of byte 0xFF, U+00A0, is the
    // first value past the upper range.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(glyph, static_cast<char32_t>(b)) << "byte " << b;
    }
  }
}

TEST(PcGlyphs, GlyphsOfTheControlAndHighBytesAreTheirOwn) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  // Several of these bytes would make a terminal do something if sent as they are, such as escape,
  // bell, line feed and carriage return; the table gives each a visible character instead.
  const Case cases[] = {{0x1B, U'\u2190'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'},
                        {0x7F, U'\u2302'}, {0x9B, U'\u00A2'}, {0xFF, U'\u00A0'}, {0x80, U'\u00C7'}};
  // The cast makes the message show a number, as a std::uint8_t would be streamed as a character.
  for (const Case& c : cases) EXPECT_EQ(pc_glyph(c.byte), c.glyph) << static_cast<int>(c.byte);
}

TEST(PcGlyphs, ShowsEveryByteAsOneCharacter) {
  EXPECT_EQ(pc_glyph('A'), U'A');
  EXPECT_EQ(pc_glyph(0x01), U'\u263A');
  EXPECT_EQ(pc_glyph(0x7f), U'\u2302');
  EXPECT_EQ(pc_glyph(0xb3), U'\u2502');
  EXPECT_EQ(pc_glyph(0xff), U'\u00A0');
}

}  // namespace
}  // namespace mivo
