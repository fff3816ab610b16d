// Walking UTF-8 character by character.
#include "select/shown_text.h"

#include <cstdint>

namespace mivo::select {
namespace {

struct Character {
  std::size_t length;  // bytes; 1 for a byte that does not start a valid character
  bool valid;
  char32_t code;
};

// The bytes that can start a character of two, three or four bytes, the bits
// of the code they carry, and the least code that needs that many bytes.
struct LeadByte {
  std::uint8_t first, last;
  std::size_t length;
  std::uint8_t bits;
  char32_t least;
};
constexpr LeadByte LEAD_BYTES[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};

// The character that starts at byte i. Overlong forms, surrogates and code
// points above U+10FFFF are not valid.
Character character_at(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  constexpr Character NOT_VALID{1, false, 0};
  if (byte(i) < 0x80) return {1, true, byte(i)};
  for (const LeadByte& lead : LEAD_BYTES) {
    if (byte(i) < lead.first || byte(i) > lead.last) continue;
    if (i + lead.length > s.size()) return NOT_VALID;
    char32_t code = byte(i) & lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return NOT_VALID;
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    if (code < lead.least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return NOT_VALID;
    return {lead.length, true, code};
  }
  return NOT_VALID;
}

bool is_control(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

}  // namespace

std::string shown_text(std::string_view bytes) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    Character c = character_at(bytes, i);
    if (c.valid && !is_control(c.code)) {
      out.append(bytes.substr(i, c.length));
    } else {
      for (std::size_t k = i; k < i + c.length; ++k) {
        const auto b = static_cast<std::uint8_t>(bytes[k]);
        out += "\\x";
        out += HEX[b >> 4];
        out += HEX[b & 0xF];
      }
    }
    i += c.length;
  }
  return out;
}

std::size_t character_count(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); i += character_at(bytes, i).length) ++count;
  return count;
}

}  // namespace mivo::select
