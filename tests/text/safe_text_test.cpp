// Tests for showing bytes safely in messages.
#include "text/safe_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/characters.h"

namespace mivo {
namespace {

TEST(SafeText, EscapesControlBytesAndBrokenUtf8AndKeepsTheRest) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain text, with \"quotes\" and \\", "plain text, with \"quotes\" and \\"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {std::string("nul\0!", 5), "nul\\x00!"},
      {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
      {"\xC2\x85 \xC2\x9F \xC2\xA0", "\\xC2\\x85 \\xC2\\x9F \xC2\xA0"},  // C1 controls; U+00A0 is none
      {"\xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "\xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {"\x80 \xBF", "\\x80 \\xBF"},                          // continuation bytes alone
      {"\xC3", "\\xC3"},                                     // cut short at the end
      {"\xE2\x82", "\\xE2\\x82"},
      {"\xE2\x82x", "\\xE2\\x82x"},
      {"\xC0\x80 \xC1\xBF", "\\xC0\\x80 \\xC1\\xBF"},        // overlong forms
      {"\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},
      {"\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                   // a surrogate
      {"\xF4\x90\x80\x80 \xF5\x80\x80\x80 \xFF", "\\xF4\\x90\\x80\\x80 \\xF5\\x80\\x80\\x80 \\xFF"},  // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(safe_text(c.bytes), c.shown) << testing::PrintToString(c.bytes);
}

TEST(SafeText, EscapesWhatCountsAsOneCharacterByTheTextRule) {
  const struct {
    std::string bytes;
    std::string shown;
    std::size_t characters;
  } cases[] = {
      {"Oslo, West", "Oslo, West", 10},
      {"\xC3\x85lesund \xE2\x82\xAC \xF0\x9F\x99\x82", "\xC3\x85lesund \xE2\x82\xAC \xF0\x9F\x99\x82", 11},
      {"a\x1B[2Jb", "a\\x1B[2Jb", 6},
      {std::string("\0\t\r\n\x7F", 5), "\\x00\\x09\\x0D\\x0A\\x7F", 5},
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m", 5},      // a C1 control written in UTF-8: two PC bytes
      {"\xC2\xA0", "\xC2\xA0", 1},                 // the first character after the C1 controls
      {"caf\xE9", "caf\\xE9", 4},                  // Latin-1, not UTF-8
      {"\xC0\xAF", "\\xC0\\xAF", 2},               // an overlong form
      {"\xED\xA0\x80", "\\xED\\xA0\\x80", 3},      // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", 4},  // beyond U+10FFFF
      {"\xE2\x82", "\\xE2\\x82", 2},               // cut short
      {"\xE2\x82" "A", "\\xE2\\x82A", 3},
      {"\\x41", "\\x41", 4},                       // a backslash stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(safe_text(c.bytes), c.shown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(char_count(c.bytes), c.characters) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace mivo
