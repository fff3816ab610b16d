// Colour values of the configuration file: "light-grey/blue" and the like.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mivo {

// The attribute byte of a colour value: background * 16 + foreground, plus 8
// for a "light-" foreground; nothing for a text that is no colour value.
std::optional<std::int16_t> read_colour(std::string_view text);

// The same, where a value it cannot read gives 7: never fails.
std::int16_t parse_colour(std::string_view text);

}  // namespace mivo
