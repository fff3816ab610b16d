// Decoding, widths and cutting of texts, on utf8proc's tables.
#include "text/characters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstring>

#include "platform/screen_char.h"
#include "text/pc_glyphs.h"

namespace mivo {
namespace {

TextChar pc_byte(std::uint8_t byte) { return {pc_glyph(byte), 1, 1, true}; }

// Where the run of printable ASCII that starts at `at` ends: each of those
// bytes is a character of one cell, which most texts are made of. Eight
// bytes at a time while none of them has its high bit set, is DEL (whose
// high bit adding one sets) or is below a blank (whose high bit taking a
// blank away sets, the lowest such byte's at least).
[[gnu::always_inline]] inline std::size_t ascii_run_end(std::string_view text, std::size_t at) {
  constexpr std::uint64_t ONES = 0x0101010101010101;
  constexpr std::uint64_t HIGH = 0x8080808080808080;
  while (at + 8 <= text.size()) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    if (((w | (w + ONES) | (w - ONES * 0x20)) & HIGH) != 0) break;
    at += 8;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at] - 0x20) < 0x5F) ++at;
  return at;
}

}  // namespace

TextChar char_at(std::string_view text, std::size_t at) {
  auto byte = static_cast<std::uint8_t>(text[at]);
  if (byte < 0x80) {
    if (is_control_character(byte)) return pc_byte(byte);
    return {byte, 1, 1, false};
  }
  utf8proc_int32_t code = 0;
  utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                        static_cast<utf8proc_ssize_t>(text.size() - at), &code);
  // Invalid, overlong, surrogate or cut-off sequences, and control
  // characters, are single bytes.
  if (n <= 1 || code < 0xA0) return pc_byte(byte);
  int width = utf8proc_charwidth(code);
  // Of the characters of width 0 only the combining marks are drawn; the
  // others (format characters, line and paragraph separators) take no cell
  // and show nothing.
  bool mark = false;
  if (width == 0) {
    utf8proc_category_t category = utf8proc_category(code);
    mark = category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
  }
  return {static_cast<char32_t>(code), static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(width > 2 ? 2 : width),
          false, mark};
}

int text_width(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t run = ascii_run_end(text, at);
    width += static_cast<int>(run - at);
    if (run == text.size()) break;
    TextChar c = char_at(text, run);
    width += c.width;
    at = run + c.bytes;
  }
  return width;
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += char_at(text, at).bytes) ++count;
  return count;
}

TextPrefix first_cells(std::string_view text, int cells) {
  TextPrefix prefix;
  while (prefix.bytes < text.size()) {
    std::size_t room = cells > prefix.width ? static_cast<std::size_t>(cells - prefix.width) : 0;
    // A run of ASCII is looked at only one byte past the cells left.
    std::size_t run = ascii_run_end(text.substr(0, std::min(text.size(), prefix.bytes + room + 1)), prefix.bytes);
    if (run > prefix.bytes) {
      std::size_t take = std::min(run - prefix.bytes, room);
      prefix.bytes += take;
      prefix.width += static_cast<int>(take);
      if (prefix.bytes < run) break;  // the cells ran out inside the run
      continue;
    }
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
