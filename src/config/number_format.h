// How a number is shown in a report: its decimals, a thousands separator, a decimal mark, nothing for zero;
// and where a field's value stands in the field's length.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/exact_decimal.h"

namespace mivo {

// Where a value stands in its field's length.
enum class Align : std::uint8_t { left, right, centre };

// One character of a number format, kept as the bytes of its UTF-8 (at most
// four), or none.
struct FormatMark {
  std::array<char, 4> bytes{};

  // The mark of the text's first four bytes at most (the caller checks that
  // they are one character).
  static FormatMark of(std::string_view text);
  std::string_view text() const;
  bool empty() const { return bytes[0] == '\0'; }

  bool operator==(const FormatMark&) const = default;
};

struct NumberFormat {
  // The decimals a number is shown with when it keeps those it was written with.
  static constexpr std::int8_t AS_WRITTEN = -1;
  // The most decimals a format shows.
  static constexpr std::int8_t DECIMALS_MOST = 30;

  Align align = Align::left;
  std::int8_t decimals = AS_WRITTEN;
  FormatMark thousands;                     // between groups of three digits; none by default
  FormatMark mark = FormatMark::of(".");    // before the decimals
  bool blank_when_zero = false;

  bool operator==(const NumberFormat&) const = default;
};

// The number as the format shows it: rounded half away from zero to the
// format's decimals (or to `written_decimals` when it keeps them as
// written), the whole digits in groups of three with the thousands
// separator between them, the mark before the decimals, "-" in front of a
// number below zero. Empty when the format blanks zero and the number shows
// as zero. Where the text stands in the field is the caller's.
std::string format_number(const ExactDecimal& number, const NumberFormat& format, int written_decimals);

}  // namespace mivo
