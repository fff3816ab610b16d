// The program's text-to-number rules: the 16-bit one of the configuration,
// the forms and the sheets file, with the "%D" scanning step built on it;
// and the decimal one of the values in a database's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mivo {

// Reads a number from the position pos of text: blanks and tabs skipped, an
// optional sign ("+", "-", or "%" meaning minus), then digits of the base
// while they last (for base 16 "0"-"9" and upper-case "A"-"F" only). The
// value wraps around in 16 bits. Returns the value and moves pos past what
// was read; digits tells whether any digit was found (no digits gives 0).
// When given, beyond_16_bits tells whether the digits were more than 16 bits
// hold (in base 10 more than 32767, or 32768 after a minus; in base 16 more
// than 0xFFFF), so that the value wrapped around.
std::int16_t scan_number(std::string_view text, std::size_t& pos, int base, bool& digits,
                         bool* beyond_16_bits = nullptr);

// Configuration numbers: a "0x" or "0X" prefix reads the rest in base 16,
// anything else is read in base 10.
std::int16_t parse_number(std::string_view text);

// A configuration number's value by parse_number, and whether the text is
// that number as written: digits, within 16 bits, and nothing after them
// but blanks and tabs.
struct NumberReading {
  std::int16_t value = 0;
  bool as_written = false;
};
NumberReading read_number(std::string_view text);

// Numbers typed into forms: always base 10.
std::int16_t parse_decimal(std::string_view text);

// A decimal number as a record's value writes it, reduced to what decides
// its worth. The views point into the text it was read from.
struct Decimal {
  bool negative = false;      // never set for zero
  std::string_view whole;     // the digits before the point, without leading zeros ("" for 0)
  std::string_view fraction;  // the digits after the point, without trailing zeros
  // The digits written after the point, trailing zeros included: 2 for
  // "1250.00", so that a number shown as written keeps them.
  std::size_t written_decimals = 0;
};

// The number a value writes: an optional sign ("+" or "-"), digits,
// optionally a point and more digits, with blanks (spaces and tabs) around
// it; nothing for any other text, the empty text included. Every value that
// is compared, sorted, summed or formatted as a number is read by this rule.
std::optional<Decimal> read_decimal(std::string_view text);

// Below, equal to or above zero as a is less than, equal to or greater than
// b. Exact for any number of digits.
int compare_decimals(const Decimal& a, const Decimal& b);

}  // namespace mivo
