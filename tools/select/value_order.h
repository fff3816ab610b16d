// The order of field values that --where and --sort share: decimal numbers by their worth, texts by their bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/number.h"

namespace mivo::select {

// Numbers are read and compared by the program's rule for a record's values.
using mivo::compare_decimals;
using mivo::Decimal;
using mivo::read_decimal;

// A value with its number read once, if it writes one. The views point into
// the text the value was made from.
struct Value {
  std::string_view text;
  std::optional<Decimal> number;
};
inline Value value_of(std::string_view text) { return {text, read_decimal(text)}; }

// The bytes of two texts compared as unsigned bytes, shorter first on a tie.
int compare_bytes(std::string_view a, std::string_view b);

// How --where compares: two numbers by their worth, anything else by bytes.
int compare_for_where(const Value& a, const Value& b);
// How --sort orders: two numbers by their worth, a number before a text, two
// texts by bytes.
int compare_for_sort(const Value& a, const Value& b);

// A summary of a value's place in the --sort order, to compare before the
// values themselves: where the prefixes of two values differ, they order the
// values as compare_for_sort does; equal prefixes say nothing. A number
// keeps its sign, the length of its whole part and its first 12 digits, a
// text its first 7 bytes.
std::uint64_t sort_prefix(const Value& v);

}  // namespace mivo::select
