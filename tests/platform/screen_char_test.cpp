// Tests for what a cell shows where only ASCII can be shown, and which characters never reach a terminal.
#include "platform/screen_char.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(ScreenChar, WithoutUnicodeOnlyPrintableAsciiIsShown) {
  for (char32_t c = 0; c < 0x300; ++c) {
    const char shown = ascii_shown(c);
    if (c >= 32 && c < 127) {
      EXPECT_EQ(shown, static_cast<char>(c)) << static_cast<unsigned>(c);
    } else {
      EXPECT_EQ(shown, '?') << static_cast<unsigned>(c);
    }
  }
  EXPECT_EQ(ascii_shown(U'\u65E5'), '?');
  EXPECT_EQ(ascii_shown(U'\U0001F600'), '?');
}

TEST(ScreenChar, ControlCharactersAreC0DelAndC1) {
  for (char32_t c = 0; c < 0x100; ++c) {
    EXPECT_EQ(is_control_character(c), c < 0x20 || (c >= 0x7F && c < 0xA0)) << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(is_control_character(U'\u2190'));
}

}  // namespace
}  // namespace mivo
