// The glyphs of the PC character set, for showing cell bytes on a Unicode terminal.
#pragma once

#include <cstdint>

namespace mivo {

// The Unicode character of a PC character-set byte.
char32_t cp437_glyph(std::uint8_t byte);
// The byte whose glyph is the character, or -1 when there is none.
int cp437_byte(char32_t glyph);
// What a byte shows as where only ASCII can be shown: itself when it is
// printable, "?" otherwise, so that no control byte reaches the terminal.
char ascii_shown(std::uint8_t byte);

}  // namespace mivo
