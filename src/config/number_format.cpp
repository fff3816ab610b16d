// Showing a number with its decimals, separators and mark.
#include "config/number_format.h"

#include <algorithm>
#include <cstring>

namespace mivo {

// A mark is kept as zero-padded bytes, so text() finds its end at the first zero or after the
// fourth byte. format_number rounds first, then builds the text from the rounded number's digits
// and the two marks.
FormatMark FormatMark::of(std::string_view text) {
  FormatMark m;
  std::memcpy(m.bytes.data(), text.data(), std::min(text.size(), m.bytes.size()));
  return m;
}

std::string_view FormatMark::text() const {
  std::size_t n = 0;
  while (n < bytes.size() && bytes[n] != '\0') ++n;
  return {bytes.data(), n};
}

std::string format_number(const ExactDecimal& number, const NumberFormat& format, int written_decimals) {
  const int places = format.decimals == NumberFormat::AS_WRITTEN ? written_decimals : format.decimals;
  const ExactDecimal shown = number.rounded(places);
  // Tested after rounding, so 0.004 at two decimals counts as zero.
  if (format.blank_when_zero && shown.is_zero()) return {};
  const std::string whole = shown.whole_digits();
  const std::string_view separator = format.thousands.text();
  std::string text;
  text.reserve(whole.size() * (1 + separator.size()) + static_cast<std::size_t>(shown.places()) + 4);
  if (shown.negative()) text += '-';
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A group starts where the digits left are a multiple of three: 1234567 gets separators before
    // i = 1 and i = 4.
    if (i > 0 && (whole.size() - i) % 3 == 0) text.append(separator);
    text += whole[i];
  }
  if (shown.places() > 0) text.append(format.mark.text()).append(shown.fraction_digits());
  return text;
}

}  // namespace mivo
