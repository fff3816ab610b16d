// Tests that every cell byte shows as a printable character and never as a control byte.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Runs the byte values through cp437_glyph, cp437_byte and ascii_shown and checks the results
// against ranges and a few fixed pairs. Control here means below U+0020 or from U+007F to U+009F,
// so U+00A0, the glyph expected for byte 0xFF, counts as printable.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

TEST(Cp437Test, EveryByteHasAPrintableGlyph) {
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = cp437_glyph(static_cast<std::uint8_t>(b));
    EXPECT_FALSE(is_control(glyph)) << "byte " << b << " shows as U+" << std::hex << static_cast<unsigned>(glyph);
    if (b >= 32 && b < 127) {
      EXPECT_EQ(glyph, static_cast<char32_t>(b)) << "byte " << b;
    }
  }
}

TEST(Cp437Test, GlyphsOfTheControlAndHighBytesAreTheirOwn) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  // Byte 0x9B would be a control if its value were taken as the code point, so it has to map
  // elsewhere, to U+00A2.
  const Case cases[] = {{0x1B, U'\u2190'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'},
                        {0x7F, U'\u2302'}, {0x9B, U'\u00A2'}, {0xFF, U'\u00A0'}, {0x80, U'\u00C7'}};
  for (const Case& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.glyph) << static_cast<int>(c.byte);
}

TEST(Cp437Test, TypedGlyphsComeBackAsTheirBytes) {
  // Byte 0 is left out of the round trip.
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(cp437_byte(cp437_glyph(static_cast<std::uint8_t>(b))), b) << "byte " << b;
  }
  // A character without a byte gives -1, which no byte value can equal.
  EXPECT_EQ(cp437_byte(U'\u4E00'), -1);
}

TEST(Cp437Test, WithoutUnicodeOnlyPrintableAsciiIsShown) {
  for (int b = 0; b < 256; ++b) {
    const char shown = ascii_shown(static_cast<std::uint8_t>(b));
    if (b >= 32 && b < 127) {
      EXPECT_EQ(shown, static_cast<char>(b)) << "byte " << b;
    } else {
      EXPECT_EQ(shown, '?') << "byte " << b;
    }
  }
}

}  // namespace
}  // namespace mivo
