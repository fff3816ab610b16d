// Dates read by the fixed shapes of their digits, and checked against the calendar.
#include "select/date_reading.h"

namespace mivo::select {
namespace {

constexpr unsigned YEAR_DIGITS = 4;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_separator(char c) { return c == '/' || c == '.' || c == '-'; }

// What a part of a date holds: a run of one to four ASCII digits, nothing
// else; no sign, no blank.
std::optional<unsigned> part_value(std::string_view part) {
  if (part.empty() || part.size() > YEAR_DIGITS) return std::nullopt;
  unsigned value = 0;
  for (char c : part) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// A year's part: exactly four digits, 0001 to 9999.
std::optional<unsigned> year_of(std::string_view part) {
  if (part.size() != YEAR_DIGITS) return std::nullopt;
  std::optional<unsigned> year = part_value(part);
  if (year && *year == 0) return std::nullopt;
  return year;
}

bool is_leap(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned days_in_month(unsigned year, unsigned month) {
  constexpr unsigned DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : DAYS[month - 1];
}

DayKey key_of(unsigned year, unsigned month, unsigned day) { return year * 10000 + month * 100 + day; }

std::optional<Period> year_period(std::optional<unsigned> year) {
  if (!year) return std::nullopt;
  return Period{key_of(*year, 1, 1), key_of(*year, 12, 31), Period::Span::year};
}

std::optional<Period> month_period(std::optional<unsigned> year, std::optional<unsigned> month) {
  if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
  return Period{key_of(*year, *month, 1), key_of(*year, *month, days_in_month(*year, *month)), Period::Span::month};
}

std::optional<Period> day_period(std::optional<unsigned> year, std::optional<unsigned> month,
                                 std::optional<unsigned> day) {
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month)) {
    return std::nullopt;
  }
  const DayKey key = key_of(*year, *month, *day);
  return Period{key, key, Period::Span::day};
}

// YYYY, YYYY-MM or YYYY-MM-DD, every part of its full width.
std::optional<Period> read_iso(std::string_view t) {
  if (t.size() == 4) return year_period(year_of(t));
  if (t.size() < 7 || t[4] != '-') return std::nullopt;
  const std::optional<unsigned> year = year_of(t.substr(0, 4));
  const std::string_view month = t.substr(5, 2);
  if (t.size() == 7) return month_period(year, month.size() == 2 ? part_value(month) : std::nullopt);
  if (t.size() != 10 || t[7] != '-') return std::nullopt;
  return day_period(year, part_value(month), part_value(t.substr(8, 2)));
}

// A/B/YYYY: A and B of one or two digits, the separators alike; the day A
// and the month B, or the other way round.
std::optional<Period> read_year_last(std::string_view t, DateOrder order) {
  const std::size_t first = t.find_first_not_of("0123456789");
  if (first == std::string_view::npos || first == 0 || first > 2 || !is_separator(t[first])) return std::nullopt;
  const std::size_t second = t.find(t[first], first + 1);
  if (second == std::string_view::npos || second == first + 1 || second > first + 3) return std::nullopt;
  const std::optional<unsigned> a = part_value(t.substr(0, first));
  const std::optional<unsigned> b = part_value(t.substr(first + 1, second - first - 1));
  const std::optional<unsigned> year = year_of(t.substr(second + 1));
  return order == DateOrder::day_month_year ? day_period(year, b, a) : day_period(year, a, b);
}

}  // namespace

std::optional<DateOrder> date_order_named(std::string_view name) {
  if (name == "iso") return DateOrder::iso;
  if (name == "dmy") return DateOrder::day_month_year;
  if (name == "mdy") return DateOrder::month_day_year;
  return std::nullopt;
}

std::optional<Period> read_period(std::string_view text, DateOrder order) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  // Every shape starts with a digit; most values that are not dates stop here.
  if (text.empty() || !is_digit(text.front())) return std::nullopt;
  if (std::optional<Period> iso = read_iso(text)) return iso;
  if (order == DateOrder::iso) return std::nullopt;
  return read_year_last(text, order);
}

int compare_periods(const Period& a, const Period& b) {
  if (a.last < b.first) return -1;
  if (a.first > b.last) return 1;
  return 0;
}

}  // namespace mivo::select
