// Escaping control characters and broken UTF-8 for messages, by the text rule.
#include "text/safe_text.h"

#include "text/characters.h"

namespace mivo {
namespace {

void escape(std::string& out, unsigned char c) {
  constexpr const char* HEX = "0123456789ABCDEF";
  out += "\\x";
  out += HEX[c >> 4];
  out += HEX[c & 0x0F];
}

}  // namespace

std::string safe_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    // What the text rule shows as a PC glyph is a control byte, a byte that
    // is not UTF-8, or a byte of a C1 control character.
    TextChar c = char_at(bytes, at);
    if (c.pc_byte) escape(out, static_cast<unsigned char>(bytes[at]));
    else out.append(bytes.substr(at, c.bytes));
    at += c.bytes;
  }
  return out;
}

}  // namespace mivo
