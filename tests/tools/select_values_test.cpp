// Tests for mivo_select's decimal numbers and the orders of values that --where and --sort use.
#include "select/value_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivo::select {
namespace {

// The number a text writes, as sign, whole digits and fraction digits, or "-" for none.
std::string reading_of(std::string_view text) {
  std::optional<Decimal> d = read_decimal(text);
  if (!d) return "-";
  return std::string(d->negative ? "neg " : "pos ") + std::string(d->whole) + "." + std::string(d->fraction);
}

TEST(SelectDecimal, WhatReadsAsANumber) {
  const struct {
    const char* text;
    const char* reading;
  } cases[] = {
      {"0", "pos ."},
      {"42", "pos 42."},
      {"-42", "neg 42."},
      {"+42", "pos 42."},
      {"007", "pos 7."},
      {"1250.00", "pos 1250."},
      {"-0.50", "neg .5"},
      {"0.0", "pos ."},
      {"-0", "pos ."},      // zero has no sign
      {"-000.000", "pos ."},
      {"  12 ", "pos 12."},  // blanks around are ignored
      {"\t-3.25\t", "neg 3.25"},
      {"", "-"},             // an empty value is a text
      {"   ", "-"},
      {"-", "-"},
      {"+", "-"},
      {".5", "-"},           // digits must come first
      {"5.", "-"},           // and follow a point
      {"1.2.3", "-"},
      {"1e5", "-"},
      {"0x10", "-"},
      {"1,5", "-"},
      {"- 5", "-"},          // the sign stands right before the digits
      {"5 5", "-"},
      {"--5", "-"},
      {"12a", "-"},
      {"\xD9\xA3", "-"},     // only ASCII digits
      {"1\n", "-"},          // only blanks and tabs count as blanks
  };
  for (const auto& c : cases) EXPECT_EQ(reading_of(c.text), c.reading) << '"' << c.text << '"';
}

int compared(std::string_view a, std::string_view b) { return compare_decimals(*read_decimal(a), *read_decimal(b)); }

TEST(SelectDecimal, ComparesExactlyDigitByDigit) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"1", "1", 0},
      {"1.50", "1.5", 0},
      {"007", "7", 0},
      {"-0", "0", 0},
      {"0.000", "-0", 0},
      {"2", "10", -1},
      {"9.99", "10", -1},
      {"0.5", "0.45", 1},
      {"0.05", "0.5", -1},
      {"0.5", "0.51", -1},
      {"-1", "1", -1},
      {"-2", "-1.5", -1},
      {"-0.5", "-0.55", 1},
      {"-10", "-9", -1},
      {"-0.1", "0", -1},
      {"0", "0.1", -1},
      // Beyond what a double holds: these differ in the 20th and the 30th digit.
      {"12345678901234567891", "12345678901234567890", 1},
      {"0.100000000000000000000000000001", "0.1", 1},
      {"-99999999999999999999999999999.5", "-99999999999999999999999999999.4", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compared(c.a, c.b), c.order) << c.a << " against " << c.b;
    EXPECT_EQ(compared(c.b, c.a), -c.order) << c.b << " against " << c.a;
  }
}

TEST(SelectValueOrder, WhereComparesNumbersOnlyWhenBothAreNumbers) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"9", "10", -1},     // numbers by worth
      {"10.0", "10", 0},
      {"9", "10x", 1},     // a text on one side: bytes
      {"abc", "abd", -1},
      {"", "0", -1},       // the empty value is a text: it comes first among bytes
      {"B", "a", -1},      // bytes, not letters: upper case first
      {"\xC3\xA9", "z", 1},  // bytes beyond ASCII after ASCII
      {"ab", "abc", -1},
  };
  for (const auto& c : cases) {
    const Value a = value_of(c.a, DateOrder::iso), b = value_of(c.b, DateOrder::iso);
    EXPECT_EQ(compare_for_where(a, b), c.order) << c.a << " against " << c.b;
  }
}

TEST(SelectValueOrder, SortPutsNumbersBeforeTexts) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"9", "10", -1},
      {"100000", "1x", -1},  // any number before any text
      {"-5", "", -1},       // the empty value is a text
      {"", "abc", -1},
      {"abc", "abd", -1},
      {"2.50", "2.5", 0},
  };
  for (const auto& c : cases) {
    const Value a = value_of(c.a, DateOrder::iso), b = value_of(c.b, DateOrder::iso);
    EXPECT_EQ(compare_for_sort(a, b), c.order) << c.a << " against " << c.b;
    EXPECT_EQ(compare_for_sort(b, a), -c.order) << c.b << " against " << c.a;
  }
}

TEST(SelectValueOrder, SortPrefixesNeverContradictTheOrder) {
  std::vector<std::string> values = {
      "-1000000000000000000001", "-1000000000000000000000", "-12.5", "-12.49", "-1", "-0.000001", "0", "-0", "0.5",
      "1", "1.0000000000001", "1.00000000000011", "9", "10", "99999999999999", "100000000000000", "1e3", "", " ",
      "A", "a", "abcdefg", "abcdefgX", "abcdefgY", "abcdefh", "\x7F", "\xC3\x85lesund",
      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"};
  // Wholes longer than any value a record holds share the longest length.
  const std::string longest_whole = std::string(3000, '9');
  values.insert(values.end(), {std::string(2047, '9'), "1" + std::string(2999, '0'), longest_whole,
                               longest_whole + ".1", "-" + longest_whole});
  int undecided = 0;
  for (const std::string& a : values) {
    for (const std::string& b : values) {
      const int order = compare_for_sort(value_of(a, DateOrder::iso), value_of(b, DateOrder::iso));
      const std::uint64_t pa = sort_prefix(value_of(a, DateOrder::iso)), pb = sort_prefix(value_of(b, DateOrder::iso));
      if (pa == pb) {
        undecided += order != 0;
        continue;
      }
      EXPECT_EQ(pa < pb, order < 0) << '"' << a << "\" against \"" << b << '"';
      EXPECT_NE(order, 0) << '"' << a << "\" against \"" << b << '"';
    }
  }
  // Left to the full comparison, both ways round: the two long negative
  // numbers, 1 and the two numbers alike in their first 12 digits, the three
  // texts alike in their first 7 bytes, and the four numbers of 2,047 digits
  // and more.
  EXPECT_EQ(undecided, 2 * (1 + 3 + 3 + 6));
}

}  // namespace
}  // namespace mivo::select
