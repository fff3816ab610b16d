// Tests for the dates of mivo_select: which values read as dates, months and years, how --where compares them and how --sort orders them.
#include "select/date_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "select/condition.h"
#include "select/value_order.h"

namespace mivo::select {
namespace {

constexpr DateOrder ISO = DateOrder::iso;
constexpr DateOrder DMY = DateOrder::day_month_year;
constexpr DateOrder MDY = DateOrder::month_day_year;

// The period a text reads as: "day 20240601", "month 20240601-20240630",
// "year 20100101-20101231", or "-" for none.
std::string period_as(std::string_view text, DateOrder order) {
  std::optional<Period> p = read_period(text, order);
  if (!p) return "-";
  switch (p->span) {
    case Period::Span::day:
      EXPECT_EQ(p->first, p->last) << text;
      return "day " + std::to_string(p->first);
    case Period::Span::month: return "month " + std::to_string(p->first) + "-" + std::to_string(p->last);
    case Period::Span::year: return "year " + std::to_string(p->first) + "-" + std::to_string(p->last);
  }
  return "?";
}

TEST(SelectDates, IsoDatesMonthsAndYearsReadUnderEveryOrder) {
  const struct {
    const char* text;
    const char* period;
  } cases[] = {
      {"2024-06-01", "day 20240601"},
      {" \t2024-06-01\t ", "day 20240601"},  // blanks and tabs around, as for numbers
      {"0001-01-01", "day 10101"},
      {"9999-12-31", "day 99991231"},
      {"2024-02-29", "day 20240229"},         // leap years: by 4, not by 100, by 400
      {"2000-02-29", "day 20000229"},
      {"1900-02-29", "-"},
      {"2023-02-29", "-"},
      {"2023-02-30", "-"},                    // not a day of the calendar: a text
      {"2024-04-31", "-"},
      {"2024-00-10", "-"},
      {"2024-13-01", "-"},
      {"2024-06-00", "-"},
      {"0000-01-01", "-"},                    // no year 0
      {"2024-6-1", "-"},                      // ISO parts have their full width
      {"24-06-01", "-"},
      {"02024-06-01", "-"},
      {"2024/06/01", "-"},                    // and - between them
      {"2024-06-01T10:00", "-"},              // a time of day makes a text
      {"2024-06-01 10:00", "-"},
      {"+2024-06-01", "-"},
      {"2024-06-01x", "-"},
      {"2024-06", "month 20240601-20240630"},
      {"2024-02", "month 20240201-20240229"},
      {"2023-02", "month 20230201-20230228"},
      {"2024-12", "month 20241201-20241231"},
      {"2024-13", "-"},
      {"2024-00", "-"},
      {"2024-6", "-"},
      {"2010", "year 20100101-20101231"},
      {" 2010 ", "year 20100101-20101231"},
      {"0999", "year 9990101-9991231"},
      {"0000", "-"},
      {"999", "-"},
      {"10000", "-"},
      {"-2010", "-"},
      {"2010.0", "-"},
      {"", "-"},
      {"   ", "-"},
      {"June 2024", "-"},
      {"\xD9\xA2\xD9\xA0\xD9\xA1\xD9\xA0", "-"},  // only ASCII digits
  };
  for (const auto& c : cases) {
    for (DateOrder order : {ISO, DMY, MDY}) {
      EXPECT_EQ(period_as(c.text, order), c.period) << '"' << c.text << "\" under order " << static_cast<int>(order);
    }
  }
}

TEST(SelectDates, DatesWithTheYearLastReadAsTheOrderSays) {
  const struct {
    const char* text;
    const char* iso;
    const char* dmy;
    const char* mdy;
  } cases[] = {
      {"17/07/2002", "-", "day 20020717", "-"},
      {"17.07.2002", "-", "day 20020717", "-"},
      {"17-07-2002", "-", "day 20020717", "-"},
      {"7/17/2002", "-", "-", "day 20020717"},
      {"07/17/2002", "-", "-", "day 20020717"},
      {"1/2/2002", "-", "day 20020201", "day 20020102"},  // leading zeros or not
      {"01.02.2002", "-", "day 20020201", "day 20020102"},
      {"01/2/2002", "-", "day 20020201", "day 20020102"},
      {" 1/2/2002\t", "-", "day 20020201", "day 20020102"},
      {"29/02/2024", "-", "day 20240229", "-"},
      {"29/02/2023", "-", "-", "-"},
      {"31/04/2002", "-", "-", "-"},
      {"0/1/2002", "-", "-", "-"},
      {"1/1/0000", "-", "-", "-"},
      {"17/07.2002", "-", "-", "-"},   // the two separators alike
      {"17/07/02", "-", "-", "-"},     // two-digit years are not dates: which century?
      {"17/07/20020", "-", "-", "-"},
      {"017/07/2002", "-", "-", "-"},
      {"17/007/2002", "-", "-", "-"},
      {"17//2002", "-", "-", "-"},
      {"/07/2002", "-", "-", "-"},
      {"17 07 2002", "-", "-", "-"},
      {"17,07,2002", "-", "-", "-"},
      {"17/07/2002 10:00", "-", "-", "-"},
      {"07/2002", "-", "-", "-"},      // months are written 2002-07 under every order
      {"1.5", "-", "-", "-"},          // a number stays a number
  };
  for (const auto& c : cases) {
    EXPECT_EQ(period_as(c.text, ISO), c.iso) << c.text;
    EXPECT_EQ(period_as(c.text, DMY), c.dmy) << c.text;
    EXPECT_EQ(period_as(c.text, MDY), c.mdy) << c.text;
  }
}

TEST(SelectDates, TheOrdersNamedByDates) {
  EXPECT_EQ(date_order_named("iso"), ISO);
  EXPECT_EQ(date_order_named("dmy"), DMY);
  EXPECT_EQ(date_order_named("mdy"), MDY);
  for (const char* wrong : {"", "DMY", "ymd", "dm", "dmy "}) EXPECT_EQ(date_order_named(wrong), std::nullopt) << wrong;
}

TEST(SelectDates, WhereComparesADateWithADateAMonthOrAYear) {
  const struct {
    DateOrder order;
    const char* a;
    const char* b;
    int order_of_a;
  } cases[] = {
      // A year is the whole year, at both of its edges.
      {ISO, "2010-12-31", "2010", 0},
      {ISO, "2010-01-01", "2010", 0},
      {ISO, "2011-01-01", "2010", 1},
      {ISO, "2009-12-31", "2010", -1},
      // A month is the whole month.
      {ISO, "2024-06-30", "2024-06", 0},
      {ISO, "2024-06-01", "2024-06", 0},
      {ISO, "2024-07-01", "2024-06", 1},
      {ISO, "2024-05-31", "2024-06", -1},
      {ISO, "2024-02-29", "2024-02", 0},
      {ISO, "2024-06-15", "2024", 0},
      // Two dates by their days.
      {ISO, "2024-06-01", "2024-06-01", 0},
      {ISO, "2024-06-01", " 2024-06-01 ", 0},
      {ISO, "1999-12-31", "2000-01-01", -1},
      {DMY, "17/07/2002", "2002-07-17", 0},
      {DMY, "17/07/2002", "18.07.2002", -1},
      {DMY, "18/06/2002", "17/07/2002", -1},  // by the day, not the bytes
      {DMY, "17/07/2002", "2002", 0},
      {DMY, "1/2/2002", "2002-01", 1},
      {MDY, "1/2/2002", "2002-01", 0},
      {MDY, "7/17/2002", "2002-07-17", 0},
      // Not dates under the order: as before, by the bytes.
      {ISO, "18/06/2002", "17/07/2002", 1},
      {ISO, "17/07/2002", "2002", -1},
      {MDY, "17/07/2002", "2002-07-17", -1},
      {ISO, "2023-02-30", "2023", 1},          // an invalid date is a text
      {ISO, "2024-06-01T10:00", "2024-06", 1},  // and so is a date with a time
      {ISO, "2024-06-01T10:00", "2024-06-02", -1},
      {ISO, "unknown", "2010", 1},
      {ISO, "", "2024-06-01", -1},
      {ISO, "5", "2010-01-01", 1},              // a number that is not a year
      {ISO, "2010.0", "2010-06-01", 1},
      // Without a date on either side, as before: two years as numbers,
      // anything else by the bytes.
      {ISO, "1999", "1999", 0},
      {ISO, "1999", "01999", 0},
      {ISO, "2009", "2010", -1},
      {ISO, "2010", "2010-06", -1},
      {ISO, "2024-06", "2024-07", -1},
      {ISO, "2010", "2010.0", 0},
  };
  for (const auto& c : cases) {
    const Value a = value_of(c.a, c.order), b = value_of(c.b, c.order);
    EXPECT_EQ(compare_for_where(a, b), c.order_of_a) << '"' << c.a << "\" against \"" << c.b << '"';
    EXPECT_EQ(compare_for_where(b, a), -c.order_of_a) << '"' << c.b << "\" against \"" << c.a << '"';
  }
}

TEST(SelectDates, EachOperatorAgainstAPeriod) {
  const struct {
    DateOrder order;
    const char* field;
    Operator op;
    const char* literal;
    bool passes;
  } cases[] = {
      {ISO, "2011-01-01", Operator::greater, "2010", true},  // > 2010: from 2011-01-01 on
      {ISO, "2010-12-31", Operator::greater, "2010", false},
      {ISO, "2010-12-31", Operator::less_or_equal, "2010", true},  // <= 2010: up to 2010-12-31
      {ISO, "2011-01-01", Operator::less_or_equal, "2010", false},
      {ISO, "2010-01-01", Operator::greater_or_equal, "2010", true},  // >= 2010: from 2010-01-01 on
      {ISO, "2009-12-31", Operator::greater_or_equal, "2010", false},
      {ISO, "2010-01-01", Operator::less, "2010", false},  // < 2010: up to 2009-12-31
      {ISO, "2009-12-31", Operator::less, "2010", true},
      {ISO, "2010-06-15", Operator::equal, "2010", true},  // = 2010: the whole year
      {ISO, "2010-06-15", Operator::not_equal, "2010", false},
      {ISO, "2009-12-31", Operator::not_equal, "2010", true},
      {ISO, "2024-06-30", Operator::equal, "2024-06", true},
      {ISO, "2024-07-01", Operator::greater, "2024-06", true},
      {ISO, "2024-07-01", Operator::less_or_equal, "2024-06", false},
      // A year in the field against a date: the same rule the other way round.
      {ISO, "2010", Operator::equal, "2010-06-15", true},
      {ISO, "2010", Operator::less, "2011-01-01", true},
      {ISO, "2010", Operator::greater_or_equal, "2010-12-31", true},
      {DMY, "2002-07-17", Operator::equal, "17.07.2002", true},
      {DMY, "1/8/2002", Operator::greater, "2002-07", true},
      {MDY, "1/8/2002", Operator::greater, "2002-07", false},
      // Contains always looks at the bytes.
      {ISO, "2010-06-15", Operator::contains, "2010", true},
      {ISO, "2010-06-15", Operator::not_contains, "2010-06-1", false},
  };
  for (const auto& c : cases) {
    const Comparison comparison(FieldName{"d"}, c.op, c.literal, c.order);
    EXPECT_EQ(comparison.matches(c.field), c.passes)
        << '"' << c.field << "\" " << operator_text(c.op) << " \"" << c.literal << '"';
  }
}

TEST(SelectDates, SortPutsNumbersThenDatesThenTexts) {
  const struct {
    DateOrder order;
    const char* a;
    const char* b;
    int order_of_a;
  } cases[] = {
      {ISO, "1999-12-31", "2000-01-01", -1},
      {ISO, "99999", "0001-01-01", -1},        // any number before any date
      {ISO, "2010", "2009-01-01", -1},         // a year is a number here
      {ISO, "9999-12-31", "", -1},             // any date before any text
      {ISO, "9999-12-31", "2024-06", -1},      // a month is a text here
      {ISO, "9999-12-31", "2023-02-30", -1},
      {ISO, "9999-12-31", "!", -1},
      {ISO, "2024-06-01", " 2024-06-01", 0},   // equal days keep their index order
      {DMY, "17/07/2002", "2002-07-17", 0},
      {DMY, "18/06/2002", "17/07/2002", -1},
      {DMY, "31/12/2001", "1.1.2002", -1},
      {MDY, "7/17/2002", "2002-07-17", 0},
      {MDY, "17/07/2002", "2002-07-17", 1},    // a text under mdy
      {ISO, "18/06/2002", "17/07/2002", 1},    // texts, by the bytes
  };
  for (const auto& c : cases) {
    const Value a = value_of(c.a, c.order), b = value_of(c.b, c.order);
    EXPECT_EQ(compare_for_sort(a, b), c.order_of_a) << '"' << c.a << "\" against \"" << c.b << '"';
    EXPECT_EQ(compare_for_sort(b, a), -c.order_of_a) << '"' << c.b << "\" against \"" << c.a << '"';
  }
}

TEST(SelectDates, SortPrefixesDecideEveryDate) {
  const std::vector<std::string> values = {
      "-5",         "9",          "2010",       "0001-01-01", "1999-12-31", "31/12/1999", "2000-01-01",
      "1.1.2000",   "2024-02-29", "29-02-2024", "2024-06-01", "1/6/2024",   "9999-12-31", "2024-07",
      "2023-02-30", "",           "2024-06-01T10:00",       "abc",        "\xFF"};
  for (DateOrder order : {ISO, DMY}) {
    for (const std::string& a : values) {
      for (const std::string& b : values) {
        const Value va = value_of(a, order), vb = value_of(b, order);
        const int by_values = compare_for_sort(va, vb);
        const std::uint64_t pa = sort_prefix(va), pb = sort_prefix(vb);
        // None of these is alike in its first 7 bytes or 12 digits: the
        // prefixes decide them all, and equal ones are equal values.
        EXPECT_EQ(pa < pb, by_values < 0) << '"' << a << "\" against \"" << b << '"';
        EXPECT_EQ(pa == pb, by_values == 0) << '"' << a << "\" against \"" << b << '"';
      }
    }
  }
}

}  // namespace
}  // namespace mivo::select
