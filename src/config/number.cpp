// Text to number.
#include "config/number.h"

#include <algorithm>

namespace mivo {
namespace {

// Two separate readings share this code. The 16-bit one runs through scan_number, which
// read_number and parse_decimal call with their choice of base, and it yields a value even for
// text without digits. The decimal one, read_decimal, turns down text that is not wholly a number
// and keeps the digits as trimmed views, which compare_decimals orders without converting them.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at the start of the text.
std::size_t digits_at(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[n])) ++n;
  return n;
}

int sign_of(int c) { return (c > 0) - (c < 0); }

}  // namespace

std::int16_t scan_number(std::string_view text, std::size_t& pos, int base, bool& digits, bool* beyond_16_bits) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  bool negative = false;
  // One sign at most is taken, and pos stays past the blanks and the sign even when no digit
  // follows.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-' || text[pos] == '%')) {
    negative = text[pos] != '+';
    ++pos;
  }
  std::uint16_t value = 0;
  // The digits' value as far as it matters: up to one past the largest.
  const long largest = base == 16 ? 0xFFFF : (negative ? 32768 : 32767);
  long magnitude = 0;
  digits = false;
  while (pos < text.size()) {
    char c = text[pos];
    int d;
    if (is_digit(c)) d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    value = static_cast<std::uint16_t>(value * base + d);
    // The cap keeps the product from overflowing however many digits come, and once reached it
    // holds. For "70000" in base 10 the value wraps to 4464 while magnitude stops at 32768, one
    // above largest.
    magnitude = std::min(magnitude * base + d, largest + 1);
    digits = true;
    ++pos;
  }
  if (beyond_16_bits != nullptr) *beyond_16_bits = magnitude > largest;
  // Negating unsigned stays defined for 32768, which maps to itself and is returned as -32768.
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

NumberReading read_number(std::string_view text) {
  int base = 10;
  // The prefix counts only at the very start: " 0x10" is read in base 10, stops at the "x" and
  // gives 0, not as written.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::size_t pos = 0;
  bool digits = false;
  bool beyond = false;
  NumberReading reading;
  reading.value = scan_number(text, pos, base, digits, &beyond);
  const bool rest_blank = text.find_first_not_of(" \t", pos) == std::string_view::npos;
  reading.as_written = digits && !beyond && rest_blank;
  return reading;
}

std::int16_t parse_number(std::string_view text) { return read_number(text).value; }

std::int16_t parse_decimal(std::string_view text) {
  std::size_t pos = 0;
  bool digits = false;
  return scan_number(text, pos, 10, digits);
}

std::optional<Decimal> read_decimal(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  Decimal d;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    d.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t whole = digits_at(text);
  // A digit is needed on both sides of a point, so ".5" fails here and "5." below.
  if (whole == 0) return std::nullopt;
  d.whole = text.substr(0, whole);
  text.remove_prefix(whole);
  if (!text.empty()) {
    if (text.front() != '.') return std::nullopt;
    text.remove_prefix(1);
    std::size_t fraction = digits_at(text);
    if (fraction == 0 || fraction != text.size()) return std::nullopt;
    d.fraction = text;
    // Taken before the trailing zeros are trimmed, which would lose the count.
    d.written_decimals = fraction;
  }
  while (!d.whole.empty() && d.whole.front() == '0') d.whole.remove_prefix(1);
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.remove_suffix(1);
  // "-0.00" has no digits left by now; keeping its sign would make compare_decimals put it below
  // "0".
  if (d.whole.empty() && d.fraction.empty()) d.negative = false;
  return d;
}

int compare_decimals(const Decimal& a, const Decimal& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  // Without leading zeros the longer whole part is the larger; parts of one
  // length, and fractions without trailing zeros, compare digit by digit.
  int magnitude = a.whole.size() != b.whole.size() ? (a.whole.size() < b.whole.size() ? -1 : 1)
                                                   : sign_of(a.whole.compare(b.whole));
  // Fractions line up at the point, so text order is number order: "25" comes before "3", as 0.25
  // is below 0.3.
  if (magnitude == 0) magnitude = sign_of(a.fraction.compare(b.fraction));
  return a.negative ? -magnitude : magnitude;
}

}  // namespace mivo
