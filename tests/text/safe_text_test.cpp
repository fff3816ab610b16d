// Tests for showing bytes safely in messages.
#include "text/safe_text.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace mivo
