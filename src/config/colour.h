// Colour values of the configuration file: "light-grey/blue" and the like.
#pragma once

#include <cstdint>
#include <string_view>

namespace mivo {

// The attribute byte of a colour value: background * 16 + foreground, plus 8
// for a "light-" foreground. Never fails: a value it cannot read gives 7.
std::int16_t parse_colour(std::string_view text);

}  // namespace mivo
