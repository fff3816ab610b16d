// The glyphs of the PC character set (code page 437), for bytes that are not UTF-8 text.
#pragma once

#include <cstdint>

namespace mivo {

// The Unicode character that the PC character set shows for the byte.
char32_t pc_glyph(std::uint8_t byte);

}  // namespace mivo
