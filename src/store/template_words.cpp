// The flag words and the quoting of sheet templates.
#include "store/template_words.h"

#include "text/characters.h"

namespace mivo::template_words {
namespace {

// Offset bits pass this mask in any combination, so flags_sayable counts them separately.
constexpr std::int16_t SAYABLE = FLAG_FILL | FLAG_TRIM | OFFSET_FLAGS;

}  // namespace

bool flags_sayable(std::int16_t flags) {
  // Each comparison adds 0 or 1, so two offset bits at once give 2 and the flags are refused.
  const int offsets = ((flags & FLAG_OFFSET1) != 0) + ((flags & FLAG_OFFSET2) != 0) + ((flags & FLAG_OFFSET3) != 0);
  return (flags & ~SAYABLE) == 0 && offsets <= 1;
}

// With several offset bits set the highest wins.
int offset_of(std::int16_t flags) {
  if ((flags & FLAG_OFFSET3) != 0) return 3;
  if ((flags & FLAG_OFFSET2) != 0) return 2;
  return (flags & FLAG_OFFSET1) != 0 ? 1 : 0;
}

std::int16_t with_offset(std::int16_t flags, int offset) {
  // The offset indexes this table unchecked, so callers must pass 0 to 3; read_flags tests the
  // digit first.
  static constexpr std::int16_t BITS[] = {0, FLAG_OFFSET1, FLAG_OFFSET2, FLAG_OFFSET3};
  return static_cast<std::int16_t>((flags & ~OFFSET_FLAGS) | BITS[offset]);
}

std::string flags_words(std::int16_t flags) {
  std::string words;
  if ((flags & FLAG_FILL) != 0) words += " fill";
  if ((flags & FLAG_TRIM) != 0) words += " trim";
  if (offset_of(flags) != 0) words += " offset " + std::to_string(offset_of(flags));
  return words.empty() ? "none" : words.substr(1);
}

std::optional<std::int16_t> read_flags(std::span<const std::string_view> words) {
  // "none" counts only when alone: "none fill" reaches the loop and yields nothing.
  if (words.size() == 1 && words[0] == "none") return std::int16_t{0};
  std::int16_t flags = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "fill") {
      flags |= FLAG_FILL;
    } else if (words[i] == "trim") {
      flags |= FLAG_TRIM;
    } else if (words[i] == "offset" && i + 1 < words.size() && words[i + 1].size() == 1 && words[i + 1][0] >= '0' &&
               words[i + 1][0] <= '3') {
      // The ++i consumes the digit too. A later offset replaces an earlier one, so "offset 1
      // offset 2" gives 2.
      flags = with_offset(flags, words[++i][0] - '0');
    } else {
      return std::nullopt;
    }
  }
  // Without this, no words at all would read as flags 0, the same as "none".
  if (words.empty()) return std::nullopt;
  return flags;
}

std::string flag_changes(std::int16_t from, std::int16_t to) {
  std::string words;
  if ((from & FLAG_FILL) != (to & FLAG_FILL)) words += (to & FLAG_FILL) != 0 ? " fill" : " no-fill";
  if ((from & FLAG_TRIM) != (to & FLAG_TRIM)) words += (to & FLAG_TRIM) != 0 ? " trim" : " no-trim";
  // Dropping an offset is said as "offset 0".
  if (offset_of(from) != offset_of(to)) words += " offset " + std::to_string(offset_of(to));
  // substr(1) drops the leading blank, but would throw on an empty string.
  return words.empty() ? words : words.substr(1);
}

std::string escaped(std::string_view text, std::string_view specials) {
  static constexpr std::string_view DIGITS = "0123456789abcdef";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const TextChar c = char_at(text, at);
    const auto first = static_cast<unsigned char>(text[at]);
    const bool control = c.pc_byte || (c.bytes == 1 && (first < 32 || first == 127)) ||
                         (c.shown >= 0x80 && c.shown <= 0x9f && c.bytes == 2);
    if (control) {
      // Every byte of the character is written, so U+0085 becomes \xc2\x85.
      for (std::size_t b = at; b < at + c.bytes; ++b) {
        const auto byte = static_cast<unsigned char>(text[b]);
        out += "\\x";
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 0xf];
      }
    } else {
      if (c.bytes == 1 && (text[at] == '\\' || specials.find(text[at]) != std::string_view::npos)) out += '\\';
      out.append(text.substr(at, c.bytes));
    }
    // Stepping by whole characters keeps multibyte ones intact; the loop ends only if bytes is
    // never 0.
    at += c.bytes;
  }
  return out;
}

}  // namespace mivo::template_words
