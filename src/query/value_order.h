// The order of field values that conditions and sort keys share: decimal numbers by their worth, dates by their
// days, texts by their bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/number.h"
#include "query/date_reading.h"

namespace mivo::query {

// Numbers are read and compared by the program's rule for a record's values.
using mivo::compare_decimals;
using mivo::Decimal;
using mivo::read_decimal;

// A value with its number and its period read once, if it writes them. The
// views point into the text the value was made from.
struct Value {
  std::string_view text;
  std::optional<Decimal> number;
  std::optional<Period> when;  // a date, a month or a year as `dates` reads them
};
inline Value value_of(std::string_view text, DateOrder dates) {
  return {text, read_decimal(text), read_period(text, dates)};
}

// The bytes of two texts compared as unsigned bytes, shorter first on a tie.
int compare_bytes(std::string_view a, std::string_view b);

// How a condition compares: a date with a date, a month or a year by their
// periods (compare_periods), then two numbers by their worth, anything else
// by bytes. A value whose period or number was not read counts as neither.
int compare_for_where(const Value& a, const Value& b);
// How sort keys order: numbers first, by their worth, then dates (days, not
// months or years), oldest first, then texts by bytes.
int compare_for_sort(const Value& a, const Value& b);

// A summary of a value's place in the sort order, to compare before the
// values themselves: where the prefixes of two values differ, they order the
// values as compare_for_sort does; equal prefixes say nothing. A number
// keeps its sign, the length of its whole part and its first 12 digits, a
// date its day, a text its first 7 bytes.
std::uint64_t sort_prefix(const Value& v);
// True when the prefix holds all of the value, so that two values whose
// prefixes are equal and hold all of them sort as equal: a text of at most
// 7 bytes, none of them NUL.
bool sort_prefix_is_whole(const Value& v);

}  // namespace mivo::query
