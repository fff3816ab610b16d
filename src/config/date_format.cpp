// Writing a date or a time by its pattern.
#include "config/date_format.h"

#include <array>
#include <utility>

namespace mivo {
namespace {

// n in `width` digits, zeros in front; a number too long keeps its last digits.
void append_digits(std::string& out, int n, int width) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  const std::size_t w = static_cast<std::size_t>(width);
  if (digits.size() < w) digits.insert(0, w - digits.size(), '0');
  out.append(digits.substr(digits.size() - w));
}

}  // namespace

std::string format_date_time(std::string_view pattern, const LocalTime& t) {
  // Longest first, so that YYYY is not read as YY twice.
  const std::array<std::pair<std::string_view, std::pair<int, int>>, 7> parts{{
      {"YYYY", {t.year, 4}},
      {"YY", {t.year % 100, 2}},
      {"MM", {t.month, 2}},
      {"DD", {t.day, 2}},
      {"hh", {t.hour, 2}},
      {"mm", {t.minute, 2}},
      {"ss", {t.second, 2}},
  }};
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    bool matched = false;
    for (const auto& [letters, value] : parts) {
      if (pattern.substr(i, letters.size()) != letters) continue;
      append_digits(out, value.first, value.second);
      i += letters.size();
      matched = true;
      break;
    }
    if (!matched) out += pattern[i++];
  }
  return out;
}

}  // namespace mivo
