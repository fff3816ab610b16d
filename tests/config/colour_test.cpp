// Tests for colour values.
#include "config/colour.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Checks that a colour text becomes an attribute byte with the background in the high four bits
// and the foreground in the low four, so yellow (6) on red (4) is 0x46, and that parse_colour
// answers 7 for a text that is no colour.
TEST(ParseColour, NamesGiveAttributeBytes) {
  const struct {
    const char* text;
    std::int16_t expected;
  } cases[] = {
      {"light-grey/blue", 0x1F}, {"yellow/red", 0x46},   {"light-black/grey", 0x78}, {"black/cyan", 0x30},
      {"light-cyan/cyan", 0x3B}, {"grey/black", 0x07},   {"white/blue", 7},          {"light-grey", 7},
      {"grey/pink", 7},          {"grey/light-blue", 7}, {"Grey/blue", 7},           {"grey/blue ", 7},
      {"", 7},                   {"/", 7},               {"red/magenta", 0x54},      {"light-red/green", 0x2C},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_colour(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

// The 7 that parse_colour gives for a bad text is also grey/black; read_colour keeps the two apart
// by returning no value.
TEST(ReadColour, TellsAColourFromATextThatIsNone) {
  EXPECT_EQ(read_colour("grey/black"), std::optional<std::int16_t>(0x07));
  EXPECT_EQ(read_colour("light-grey/blue"), std::optional<std::int16_t>(0x1F));
  for (const char* none : {"white/blue", "light-grey", "grey/light-blue", "", "grey/blue "}) {
    EXPECT_FALSE(read_colour(none).has_value()) << none;
  }
}

}  // namespace
}  // namespace mivo
