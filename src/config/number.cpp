// Text to number.
#include "config/number.h"

#include <algorithm>

namespace mivo {

std::int16_t scan_number(std::string_view text, std::size_t& pos, int base, bool& digits, bool* beyond_16_bits) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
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
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    value = static_cast<std::uint16_t>(value * base + d);
    magnitude = std::min(magnitude * base + d, largest + 1);
    digits = true;
    ++pos;
  }
  if (beyond_16_bits != nullptr) *beyond_16_bits = magnitude > largest;
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

NumberReading read_number(std::string_view text) {
  int base = 10;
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

}  // namespace mivo
