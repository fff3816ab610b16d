// The one formatting routine for the program's "%D" and "%S" texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace mivo {

// One argument of format_text: a number for "%D" or a text for "%S".
using FormatArg = std::variant<std::int16_t, std::string_view>;

// Copies the pattern, replacing each "%D" by the next argument as a signed
// 16-bit decimal number ("-" before negative values, no leading zeros) and
// each "%S" by the next argument's text, unchanged. Other characters,
// including a "%" before any other letter, are copied as they are. A
// directive without an argument of its kind left writes nothing.
std::string format_text(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace mivo

namespace mivo {

// A run of n blanks, at most 80 (n below 0 gives none).
inline std::string_view blank_run(int n) {
  constexpr std::string_view BLANKS =
      "                                                                                ";
  static_assert(BLANKS.size() == 80);
  if (n <= 0) return {};
  return BLANKS.substr(BLANKS.size() - (n > 80 ? 80 : static_cast<std::size_t>(n)));
}

}  // namespace mivo
