// Decoding, widths and cutting of texts, on utf8proc's tables.
#include "text/characters.h"

#include <utf8proc.h>

#include "text/pc_glyphs.h"

namespace mivo {
namespace {

TextChar pc_byte(std::uint8_t byte) { return {pc_glyph(byte), 1, 1, true}; }

}  // namespace

TextChar char_at(std::string_view text, std::size_t at) {
  auto byte = static_cast<std::uint8_t>(text[at]);
  if (byte < 0x80) {
    if (byte < 32 || byte == 127) return pc_byte(byte);
    return {byte, 1, 1, false};
  }
  utf8proc_int32_t code = 0;
  utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                        static_cast<utf8proc_ssize_t>(text.size() - at), &code);
  // Invalid, overlong, surrogate or cut-off sequences, and control
  // characters, are single bytes.
  if (n <= 1 || code < 0xA0) return pc_byte(byte);
  int width = utf8proc_charwidth(code);
  return {static_cast<char32_t>(code), static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(width > 2 ? 2 : width),
          false};
}

int text_width(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    TextChar c = char_at(text, at);
    width += c.width;
    at += c.bytes;
  }
  return width;
}

TextPrefix first_cells(std::string_view text, int cells) {
  TextPrefix prefix;
  while (prefix.bytes < text.size()) {
    TextChar c = char_at(text, prefix.bytes);
    if (prefix.width + c.width > cells) break;
    prefix.width += c.width;
    prefix.bytes += c.bytes;
  }
  return prefix;
}

std::string encode_utf8(char32_t c) {
  utf8proc_uint8_t bytes[4];
  if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(c))) return {};
  utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)};
}

}  // namespace mivo
