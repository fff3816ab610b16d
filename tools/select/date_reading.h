// The date rule that --where and --sort share: which values are dates, months and years, and the days each spans.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mivo::select {

// How dates that put the year last are read, as --dates names it. ISO dates
// (year first) are read under every order.
enum class DateOrder {
  iso,             // "iso": ISO dates only
  day_month_year,  // "dmy": also 17/07/2002
  month_day_year,  // "mdy": also 7/17/2002
};

// The order a --dates value names: "iso", "dmy" or "mdy", in lower case;
// nothing for any other text.
std::optional<DateOrder> date_order_named(std::string_view name);

// A day as year * 10000 + month * 100 + day: later days are greater.
using DayKey = std::uint32_t;

// The days a value spans, from its first to its last, both included.
struct Period {
  enum class Span : std::uint8_t { day, month, year };
  DayKey first = 0;
  DayKey last = 0;
  Span span = Span::day;
};

// The period a value writes, with blanks and tabs around it allowed:
//   a date: YYYY-MM-DD; with day_month_year also D/M/YYYY, and with
//     month_day_year M/D/YYYY, the separator / . or - (the same twice), the
//     day and the month of one or two digits;
//   a month: YYYY-MM;
//   a year: YYYY.
// Every year has four digits and lies from 0001 to 9999; the days are those
// of the Gregorian calendar, so 2023-02-30 and 2024-13 are not dates. Nothing
// for any other text, a date with a time of day included.
std::optional<Period> read_period(std::string_view text, DateOrder order);

// Below, equal to or above zero as a ends before b begins, the two share a
// day, or a begins after b ends. Days, months and years nest, so two that
// share a day lie one within the other.
int compare_periods(const Period& a, const Period& b);

}  // namespace mivo::select
