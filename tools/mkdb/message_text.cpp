// Escaping control bytes and broken UTF-8 for messages; the reasons of failures.
#include "mkdb/message_text.h"

namespace mivo::mkdb {
namespace {

bool in(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The length of the valid UTF-8 sequence of two or more bytes at the start of
// the bytes, or 0 when none starts there.
std::size_t sequence_length(std::string_view bytes) {
  auto at = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
  unsigned char lead = at(0);
  // The range the second byte must lie in, which rules out overlong forms,
  // surrogates and values above U+10FFFF; later bytes are 80 to BF.
  unsigned char low = 0x80, high = 0xBF;
  std::size_t length = 0;
  if (in(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (in(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (in(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (!in(at(1), low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!in(at(i), 0x80, 0xBF)) return 0;
  }
  return length;
}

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
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) escape(out, c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t length = sequence_length(bytes.substr(i));
    // U+0080 to U+009F are the C1 controls, C2 80 to C2 9F in UTF-8.
    bool c1_control = length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
    if (length == 0 || c1_control) {
      std::size_t count = c1_control ? 2 : 1;
      for (std::size_t k = 0; k < count; ++k) escape(out, static_cast<unsigned char>(bytes[i + k]));
      i += count;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

std::string because(const Files& files) {
  std::string reason = files.failure();
  return reason.empty() ? "" : ": " + safe_text(reason);
}

}  // namespace mivo::mkdb
