// Tests for the text-to-number rule.
#include "config/number.h"

#include <gtest/gtest.h>

#include <optional>

namespace mivo {
namespace {

// Runs texts through the number readers and compares the value and, where a reader tells it,
// whether digits came or the text was the number as written. parse_number and read_number have to
// agree on a value wrapped into 16 bits, while parse_decimal stays in base ten and scan_number
// moves a position its caller holds. read_decimal is stricter: it gives nothing for "%5", which
// parse_number takes as -5.
struct NumberCase {
  const char* text;
  std::int16_t expected;
};

TEST(ParseNumber, ReadsDecimalAndHexadecimalWithSignAndWrap) {
  // Values wrap by 65536 into the signed range: 70000 gives 4464 and 32768 gives -32768.
  // Lower-case letters are no hexadecimal digits, so "0x1f" ends after the 1.
  const NumberCase cases[] = {
      {"0", 0},          {"24", 24},         {"  \t12", 12},    {"+7", 7},         {"-5", -5},
      {"%5", -5},        {"12abc", 12},      {"abc", 0},        {"", 0},           {"-", 0},
      {"0x18", 24},      {"0X18", 24},       {"0x1f", 1},       {"0x1F", 31},      {"0xFF", 255},
      {"0x-10", -16},    {"0x", 0},          {"32767", 32767},  {"32768", -32768}, {"65536", 0},
      {"70000", 4464},   {"-32768", -32768}, {"0xFFFF", -1},    {"yes", 0},        {"1 2", 1},
      {" 0x18", 0},  // the prefix must come first; then "0" and the "x" ends it
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(parse_number(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(ReadNumber, TellsWhetherTheTextIsTheNumberAsWritten) {
  // 0xFFFF counts as written although its value is -1, because it fits 16 bits; 0x10000 does not.
  // Decimal text has to lie within -32768 to 32767, and a character left over, as in "1x", also
  // makes it false.
  const struct {
    const char* text;
    std::int16_t value;
    bool as_written;
  } cases[] = {
      {"12", 12, true},       {" -12\t", -12, true}, {"32767", 32767, true},  {"-32768", -32768, true},
      {"32768", -32768, false}, {"-32769", 32767, false}, {"70000", 4464, false}, {"0xFFFF", -1, true},
      {"0x10000", 0, false},  {"0x1f", 1, false},    {"", 0, false},         {"yes", 0, false},
      {"1x", 1, false},       {"%5", -5, true},      {"+", 0, false},
  };
  for (const auto& c : cases) {
    const NumberReading reading = read_number(c.text);
    EXPECT_EQ(reading.value, c.value) << c.text;
    EXPECT_EQ(reading.value, parse_number(c.text)) << c.text;
    EXPECT_EQ(reading.as_written, c.as_written) << c.text;
  }
}

TEST(ParseDecimal, NeverReadsHexadecimal) {
  EXPECT_EQ(parse_decimal("0x18"), 0);
  EXPECT_EQ(parse_decimal("%12"), -12);
  EXPECT_EQ(parse_decimal("ab"), 0);
  EXPECT_EQ(parse_decimal("99"), 99);
}

TEST(ScanNumber, StopsAtTheFirstOtherCharacterAndTellsWhetherDigitsCame) {
  std::size_t pos = 0;
  bool digits = false;
  EXPECT_EQ(scan_number(" -12 34", pos, 10, digits), -12);
  EXPECT_TRUE(digits);
  // The blank, the minus sign and two digits were passed, so the position rests on the blank
  // before 34.
  EXPECT_EQ(pos, 4u);
  pos = 0;
  EXPECT_EQ(scan_number("  x", pos, 10, digits), 0);
  EXPECT_FALSE(digits);
}

TEST(ReadDecimal, KeepsTheDecimalsAsWrittenBesideItsWorth) {
  std::optional<Decimal> d = read_decimal(" -1250.00 ");
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(d->negative);
  EXPECT_EQ(d->whole, "1250");
  EXPECT_EQ(d->fraction, "");
  EXPECT_EQ(d->written_decimals, 2u);
  EXPECT_EQ(read_decimal("12")->written_decimals, 0u);
  EXPECT_EQ(read_decimal("0.050")->written_decimals, 3u);
  for (const char* text : {"", "1,5", "1.", ".5", "%5", "1e3", "12 3", "-"}) {
    EXPECT_FALSE(read_decimal(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace mivo
