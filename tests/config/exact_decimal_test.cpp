// Tests for the exact decimal arithmetic of a report's totals, and for how numbers are shown.
#include "config/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/number_format.h"

namespace mivo {
namespace {

// Reads decimal texts, puts them through sums, comparison, rounding and division, and compares the
// resulting digits as text, so no binary floating point enters a check. The helper here turns a
// text into an ExactDecimal; a text that does not read marks the test as failed but yields a
// default number, so the remaining cases still run. Two more helpers write a number back with its
// places and add up a list. The table of format cases hands format_number the decimals the text
// was written with beside the number itself.
ExactDecimal number(const char* text) {
  std::optional<Decimal> d = read_decimal(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d ? ExactDecimal(*d) : ExactDecimal();
}

// The number with its places, as "-12.340".
std::string shown(const ExactDecimal& n) {
  // The sign comes from negative() and not from the digits, so a rounded zero that kept its sign
  // would show as "-0.00" and fail.
  std::string text = (n.negative() ? "-" : "") + n.whole_digits();
  if (n.places() > 0) text += "." + n.fraction_digits();
  return text;
}

// Starts from a default ExactDecimal, which has to be zero without places: the empty list must
// show as "0".
ExactDecimal sum_of(const std::vector<const char*>& texts) {
  ExactDecimal sum;
  for (const char* t : texts) sum.add(number(t));
  return sum;
}

TEST(ExactDecimalTest, SumsAreExactWhateverTheSignsAndDigits) {
  struct Case {
    std::vector<const char*> values;
    const char* sum;
  };
  // Zeros that end a text bring no places, since read_decimal drops them: 1250.00, -42.50 and
  // 87.20 have at most one, so the sum shows 1294.7. Zeros that arise in adding stay, as -0.001
  // and -0.009 give -0.010.
  const Case cases[] = {
      {{"0.10", "0.20"}, "0.3"},
      {{"0.1", "0.2", "-0.3"}, "0.0"},  // the places of the numbers stay
      {{"1250.00", "-42.50", "87.20"}, "1294.7"},
      {{"-5", "3"}, "-2"},
      {{"3", "-5.25"}, "-2.25"},
      {{"-0.001", "-0.009"}, "-0.010"},
      {{"999999999999999999999", "1"}, "1000000000000000000000"},
      {{"123456789012345678901234567890.5", "0.5"}, "123456789012345678901234567891.0"},
      {{"+7", "007.50"}, "14.5"},
      {{}, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(sum_of(c.values)), c.sum) << c.values.size() << " values, the first "
                                              << (c.values.empty() ? "" : c.values[0]);
  }
}

TEST(ExactDecimalTest, ComparesByWorth) {
  EXPECT_LT(number("-10").compare(number("-9.5")), 0);
  EXPECT_GT(number("10").compare(number("9.999")), 0);
  EXPECT_EQ(number("1250").compare(number("1250.000")), 0);
  EXPECT_EQ(number("-0").compare(number("0.0")), 0);
  EXPECT_LT(number("0.05").compare(number("0.5")), 0);
}

TEST(ExactDecimalTest, RoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int places;
    const char* rounded;
  };
  // A carry may lengthen the whole part, as 9.995 to two places gives 10.00, and missing places
  // are filled with zeros, as 12 gives 12.00.
  const Case cases[] = {
      {"2.345", 2, "2.35"},  {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"0.5", 0, "1"},
      {"-0.5", 0, "-1"},     {"1.5", 0, "2"},        {"2.5", 0, "3"},      {"0.004", 2, "0.00"},
      {"-0.004", 2, "0.00"},  // no negative zero
      {"9.995", 2, "10.00"}, {"999.5", 0, "1000"},   {"12", 2, "12.00"},   {"0.05", 1, "0.1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(number(c.value).rounded(c.places)), c.rounded) << c.value << " to " << c.places;
  }
}

TEST(ExactDecimalTest, DividesForAnAverageRoundedToItsPlaces) {
  struct Case {
    const char* sum;
    std::uint32_t count;
    int places;
    const char* average;
  };
  // The quotient is rounded by the same rule as above: -1 / 8 is -0.125, a half at the third
  // place, so two places give -0.13. The last sum is larger than 64 bits can hold.
  const Case cases[] = {
      {"10", 3, 2, "3.33"},   {"2", 3, 2, "0.67"},   {"-1", 8, 2, "-0.13"},  {"1", 8, 2, "0.13"},
      {"1", 8, 3, "0.125"},   {"7", 2, 0, "4"},      {"-7", 2, 0, "-4"},      {"0.001", 3, 2, "0.00"},
      {"1294.70", 3, 2, "431.57"}, {"100000000000000000000", 7, 1, "14285714285714285714.3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(number(c.sum).divided(c.count, c.places)), c.average) << c.sum << " / " << c.count;
  }
}

TEST(NumberFormatTest, ShowsDecimalsSeparatorsAndMark) {
  struct Case {
    const char* value;
    int decimals;
    const char* thousands;
    const char* mark;
    bool blank_when_zero;
    const char* shown;
  };
  const Case cases[] = {
      {"1234567.5", 2, ",", ".", false, "1,234,567.50"},
      {"1234567.5", 2, ".", ",", false, "1.234.567,50"},
      {"1234567.5", 2, " ", ".", false, "1 234 567.50"},
      {"1234567.5", 2, "\u202f", ",", false, "1\u202f234\u202f567,50"},
      {"-1234.5", 0, ",", ".", false, "-1,235"},
      {"999", 2, ",", ".", false, "999.00"},
      {"1000", -1, ",", ".", false, "1,000"},
      {"1250.00", -1, "", ".", false, "1250.00"},   // as written: its two decimals
      {"0.125", 2, "", ",", false, "0,13"},
      {"-0.001", 2, "", ".", false, "0.00"},
      {"0.00", 2, "", ".", true, ""},
      {"0.004", 2, "", ".", true, ""},              // shows as zero
      {"0.005", 2, "", ".", true, "0.01"},
      {"-42.50", -1, ",", ".", true, "-42.50"},
  };
  for (const Case& c : cases) {
    NumberFormat f;
    f.decimals = static_cast<std::int8_t>(c.decimals);
    f.thousands = FormatMark::of(c.thousands);
    f.mark = FormatMark::of(c.mark);
    f.blank_when_zero = c.blank_when_zero;
    std::optional<Decimal> d = read_decimal(c.value);
    ASSERT_TRUE(d.has_value()) << c.value;
    // The written decimals go in separately because the number has lost them: 1250.00 is read
    // without its zeros, and a format with decimals of -1 needs the 2 to show them again.
    EXPECT_EQ(format_number(ExactDecimal(*d), f, static_cast<int>(d->written_decimals)), c.shown) << c.value;
  }
}

TEST(NumberFormatTest, AWholeNumberShowsItsDigits) {
  EXPECT_EQ(format_number(ExactDecimal::whole_number(0), NumberFormat{}, 0), "0");
  NumberFormat grouped;
  grouped.thousands = FormatMark::of(",");
  EXPECT_EQ(format_number(ExactDecimal::whole_number(1234567), grouped, 0), "1,234,567");
}

}  // namespace
}  // namespace mivo
