// Comparing values as --where and --sort do, and the sort prefix.
#include "query/value_order.h"


namespace mivo::query {
namespace {

int sign_of(int c) { return (c > 0) - (c < 0); }

bool is_date(const Value& v) { return v.when && v.when->span == Period::Span::day; }

// The kinds of value in the sort order.
enum class SortKind { number, date, text };

SortKind sort_kind(const Value& v) {
  if (v.number) return SortKind::number;  // a year is a number here
  return is_date(v) ? SortKind::date : SortKind::text;
}

}  // namespace

int compare_bytes(std::string_view a, std::string_view b) { return sign_of(a.compare(b)); }

int compare_for_where(const Value& a, const Value& b) {
  // Periods decide only when one of the two is a date: a month or a year
  // against another compares as any other value does.
  if (a.when && b.when && (is_date(a) || is_date(b))) return compare_periods(*a.when, *b.when);
  if (a.number && b.number) return compare_decimals(*a.number, *b.number);
  return compare_bytes(a.text, b.text);
}

int compare_for_sort(const Value& a, const Value& b) {
  const SortKind ka = sort_kind(a), kb = sort_kind(b);
  if (ka != kb) return ka < kb ? -1 : 1;
  switch (ka) {
    case SortKind::number: return compare_decimals(*a.number, *b.number);
    case SortKind::date: return compare_periods(*a.when, *b.when);
    case SortKind::text: break;
  }
  return compare_bytes(a.text, b.text);
}

// The bytes of a text that its sort prefix holds.
constexpr std::size_t PREFIX_TEXT_BYTES = 7;

// A NUL byte, which the prefix fills a shorter text with, would make two
// texts look alike.
bool sort_prefix_is_whole(const Value& v) {
  return sort_kind(v) == SortKind::text && v.text.size() <= PREFIX_TEXT_BYTES &&
         v.text.find('\0') == std::string_view::npos;
}

std::uint64_t sort_prefix(const Value& v) {
  constexpr std::uint64_t DATE = std::uint64_t{1} << 63;  // dates after numbers
  constexpr std::uint64_t TEXT = DATE | DATE >> 1;          // texts after dates
  constexpr std::uint64_t NOT_NEGATIVE = std::uint64_t{1} << 62;
  constexpr std::uint64_t MAGNITUDE = NOT_NEGATIVE - 1;   // the 62 bits below
  constexpr int DIGITS = 12;
  const SortKind kind = sort_kind(v);
  if (kind == SortKind::date) return DATE | v.when->first;
  if (kind == SortKind::text) {
    std::uint64_t prefix = 0;
    for (std::size_t at = 0; at < PREFIX_TEXT_BYTES; ++at) {
      prefix = prefix << 8 | (at < v.text.size() ? static_cast<unsigned char>(v.text[at]) : 0u);
    }
    return TEXT | prefix;
  }
  // The magnitude: the whole part's length in 11 bits, then the first
  // digits, 4 bits each, a shorter number filled with zeros, and 3 bits
  // unused. Wholes of 2,047 digits and more, longer than any value a record
  // holds, all share the greatest length and no digits.
  constexpr std::size_t LENGTH_MOST = (1u << 11) - 1;
  constexpr int LENGTH_SHIFT = 4 * DIGITS + 3;
  const Decimal& d = *v.number;
  std::uint64_t magnitude = std::uint64_t{LENGTH_MOST} << LENGTH_SHIFT;
  if (d.whole.size() < LENGTH_MOST) {
    std::uint64_t digits = 0;
    int taken = 0;
    for (std::string_view part : {d.whole, d.fraction}) {
      for (std::size_t i = 0; i < part.size() && taken < DIGITS; ++i, ++taken) {
        digits = digits << 4 | static_cast<unsigned>(part[i] - '0');
      }
    }
    digits <<= 4 * (DIGITS - taken) + 3;
    magnitude = std::uint64_t{d.whole.size()} << LENGTH_SHIFT | digits;
  }
  // Below zero, a greater magnitude is a smaller number.
  return d.negative ? (~magnitude & MAGNITUDE) : NOT_NEGATIVE | magnitude;
}

}  // namespace mivo::query
