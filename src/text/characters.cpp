// Decoding, widths and cutting of texts, on utf8proc's tables.
#include "text/characters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstring>

#include "platform/screen_char.h"
#include "text/pc_glyphs.h"

namespace mivo {
namespace {

// A character with what the cluster breaks need to know of it.
struct Decoded {
  TextChar c;
  // The character as the breaks take it; a PC byte as U+FFFD, which joins
  // what follows it as any letter does.
  utf8proc_int32_t code = 0;
  int bound = UTF8PROC_BOUNDCLASS_OTHER;  // its grapheme break class
};

constexpr utf8proc_int32_t STANDS_FOR_PC_BYTE = 0xFFFD;
constexpr utf8proc_int32_t ZERO_WIDTH_JOINER = 0x200D;
constexpr utf8proc_int32_t EMOJI_PRESENTATION = 0xFE0F;
constexpr utf8proc_int32_t SKIN_TONE_FIRST = 0x1F3FB;
constexpr utf8proc_int32_t SKIN_TONE_LAST = 0x1F3FF;

Decoded pc_byte(std::uint8_t byte) { return {{pc_glyph(byte), 1, 1, true, false}, STANDS_FOR_PC_BYTE}; }

constexpr bool printable_ascii(char byte) { return static_cast<unsigned char>(byte - 0x20) < 0x5F; }

Decoded decode(std::string_view text, std::size_t at) {
  auto byte = static_cast<std::uint8_t>(text[at]);
  if (byte < 0x80) {
    if (is_control_character(byte)) return pc_byte(byte);
    return {{byte, 1, 1, false, false}, byte};
  }
  utf8proc_int32_t code = 0;
  utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                        static_cast<utf8proc_ssize_t>(text.size() - at), &code);
  // Invalid, overlong, surrogate or cut-off sequences, and control
  // characters, are single bytes.
  if (n <= 1 || code < 0xA0) return pc_byte(byte);
  const utf8proc_property_t* p = utf8proc_get_property(code);
  const bool spacing_mark = p->category == UTF8PROC_CATEGORY_MC;
  const bool mark = spacing_mark || p->category == UTF8PROC_CATEGORY_MN || p->category == UTF8PROC_CATEGORY_ME;
  // A spacing mark takes a cell of its own on every terminal, whatever
  // utf8proc's table says of it.
  const int width = spacing_mark ? 1 : std::min(utf8proc_charwidth(code), 2);
  return {{static_cast<char32_t>(code), static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(width), false, mark},
          code,
          static_cast<int>(p->boundclass)};
}

// The cells a character adds to the cluster it joins: its own, except that
// the vowel and final consonant of a syllable spelt in conjoining Hangul
// letters are drawn into the cells of its first letter.
int joined_width(const Decoded& next) {
  if (next.bound == UTF8PROC_BOUNDCLASS_V || next.bound == UTF8PROC_BOUNDCLASS_T) return 0;
  return next.c.width;
}

// Whether the two characters, one after the other in a cluster, make it an
// emoji sequence, which takes two cells whatever its characters take.
bool joins_as_emoji(const Decoded& prev, const Decoded& next) {
  if (next.code == EMOJI_PRESENTATION) return prev.c.width > 0;
  if (prev.code == ZERO_WIDTH_JOINER) return next.bound == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
  if (next.code >= SKIN_TONE_FIRST && next.code <= SKIN_TONE_LAST) {
    return prev.bound == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
  }
  return prev.bound == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR && next.bound == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
}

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
  while (at < text.size() && printable_ascii(text[at])) ++at;
  return at;
}

// The cluster that starts at byte `at` with the character `first`; where
// the text goes on, `after` gets the character that starts the next one.
TextSpan cluster_from(std::string_view text, std::size_t at, Decoded first, Decoded* after = nullptr) {
  Decoded prev = first;
  std::size_t end = at + prev.c.bytes;
  int width = prev.c.width;
  bool emoji = false;
  // The breaks' state from the cluster's start; what came before it has no
  // say in where it ends.
  utf8proc_int32_t state = 0;
  while (end < text.size()) {
    const Decoded next = decode(text, end);
    // A letter, a digit or any other character of no special class starts a
    // cluster of its own after a character that is neither a prefix, a mark
    // nor a joiner: most texts end their clusters here, without asking the
    // breaks' tables.
    const bool plain_before = prev.bound != UTF8PROC_BOUNDCLASS_PREPEND && !prev.c.mark && prev.code != ZERO_WIDTH_JOINER;
    if ((next.bound == UTF8PROC_BOUNDCLASS_OTHER && plain_before) ||
        utf8proc_grapheme_break_stateful(prev.code, next.code, &state)) {
      if (after != nullptr) *after = next;
      break;
    }
    width += joined_width(next);
    emoji = emoji || joins_as_emoji(prev, next);
    end += next.c.bytes;
    prev = next;
  }
  return {end - at, emoji ? 2 : width};
}

// Whether the character joins the cluster of any character before it.
bool joins_any(const Decoded& c) {
  return c.bound == UTF8PROC_BOUNDCLASS_EXTEND || c.bound == UTF8PROC_BOUNDCLASS_SPACINGMARK ||
         c.bound == UTF8PROC_BOUNDCLASS_ZWJ;
}

}  // namespace

TextChar char_at(std::string_view text, std::size_t at) { return decode(text, at).c; }

TextSpan cluster_at(std::string_view text, std::size_t at) {
  // Printable ASCII joins nothing before another one, nor at the end.
  if (printable_ascii(text[at]) && (at + 1 == text.size() || printable_ascii(text[at + 1]))) return {1, 1};
  return cluster_from(text, at, decode(text, at));
}

TextSpan position_at(std::string_view text, std::size_t at) {
  TextSpan position = cluster_at(text, at);
  while (at + position.bytes < text.size()) {
    // A cluster whose first character takes cells takes them too.
    const std::size_t next_at = at + position.bytes;
    if (printable_ascii(text[next_at]) || decode(text, next_at).c.width > 0) break;
    const TextSpan next = cluster_at(text, next_at);
    if (next.width != 0) break;
    position.bytes += next.bytes;
  }
  return position;
}

int text_width(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Every byte of a run of printable ASCII is a cluster of one cell, but
    // for its last when what follows the run joins it.
    const std::size_t run = ascii_run_end(text, at);
    if (run == text.size()) return width + static_cast<int>(run - at);
    Decoded c = decode(text, run);
    const std::size_t back = run > at && joins_any(c) ? 1 : 0;
    width += static_cast<int>(run - back - at);
    at = run - back;
    if (back != 0) c = decode(text, at);
    // Then cluster after cluster, each read with the character that ends the
    // one before, until a printable ASCII byte begins the next.
    for (;;) {
      const TextSpan cluster = cluster_from(text, at, c, &c);
      width += cluster.width;
      at += cluster.bytes;
      if (at == text.size() || printable_ascii(text[at])) break;
    }
  }
  return width;
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += position_at(text, at).bytes) ++count;
  return count;
}

TextPrefix text_detail::first_cells_of_any(std::string_view text, int cells) {
  // Cluster by cluster while they fit: a cluster of no cells always fits
  // after the ones before, so the prefix ends with whole positions.
  TextPrefix prefix;
  while (prefix.bytes < text.size()) {
    const std::size_t room = cells > prefix.width ? static_cast<std::size_t>(cells - prefix.width) : 0;
    // A run of ASCII is looked at only one byte past the cells left.
    const std::size_t limit = std::min(text.size(), prefix.bytes + room + 1);
    const std::size_t run = ascii_run_end(text.substr(0, limit), prefix.bytes);
    std::size_t take = run - prefix.bytes;
    if (take > room) {
      // The cells ran out inside the run, before a byte of it.
      prefix.bytes += room;
      prefix.width += static_cast<int>(room);
      break;
    }
    if (run == text.size()) {
      prefix.bytes += take;
      prefix.width += static_cast<int>(take);
      break;
    }
    // The run ended before a byte that is not printable ASCII, which may join its last one.
    Decoded c = decode(text, run);
    const std::size_t back = take > 0 && joins_any(c) ? 1 : 0;
    prefix.bytes += take - back;
    prefix.width += static_cast<int>(take - back);
    if (back != 0) c = decode(text, prefix.bytes);
    for (;;) {
      const TextSpan cluster = cluster_from(text, prefix.bytes, c, &c);
      if (prefix.width + cluster.width > cells) return prefix;
      prefix.width += cluster.width;
      prefix.bytes += cluster.bytes;
      if (prefix.bytes == text.size() || printable_ascii(text[prefix.bytes])) break;
    }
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
