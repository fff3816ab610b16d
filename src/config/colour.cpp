// Colour names to attribute bytes.
#include "config/colour.h"

#include <array>

namespace mivo {
namespace {

// Looks up the names on both sides of the slash and packs their numbers into one attribute;
// parse_colour falls back to 7, grey on black.
constexpr std::int16_t UNREADABLE = 7;
// A name's position is its number, so the order must stay.
constexpr std::array<std::string_view, 8> NAMES{"black", "blue",    "green",  "cyan",
                                                 "red",   "magenta", "yellow", "grey"};

int colour_number(std::string_view name) {
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::int16_t parse_colour(std::string_view text) { return read_colour(text).value_or(UNREADABLE); }

std::optional<std::int16_t> read_colour(std::string_view text) {
  constexpr std::string_view LIGHT = "light-";
  int light = 0;
  if (text.substr(0, LIGHT.size()) == LIGHT) {
    light = 8;
    text.remove_prefix(LIGHT.size());
  }
  std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  int fg = colour_number(text.substr(0, slash));
  // The prefix is taken off the front only, so "grey/light-blue" finds no background and gives
  // nothing.
  int bg = colour_number(text.substr(slash + 1));
  if (fg < 0 || bg < 0) return std::nullopt;
  // "light-grey/blue" gives 1 * 16 + 7 + 8 = 31.
  return static_cast<std::int16_t>(bg * 16 + fg + light);
}

}  // namespace mivo
