// Decimal numbers as strings of digits: adding, comparing, rounding and dividing them exactly.
#include "config/exact_decimal.h"

#include <algorithm>

namespace mivo {
namespace {

// Compares two magnitudes written with the same places and no leading zeros.
int compare_magnitudes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return (c > 0) - (c < 0);
}

// a + b, digit strings aligned at their ends.
std::string add_magnitudes(std::string_view a, std::string_view b) {
  std::string sum(std::max(a.size(), b.size()) + 1, '0');
  int carry = 0;
  for (std::size_t i = 0; i < sum.size(); ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - '0';
    if (i < b.size()) d += b[b.size() - 1 - i] - '0';
    sum[sum.size() - 1 - i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  return sum;
}

// a - b for a magnitude a not less than b, aligned at their ends.
std::string subtract_magnitudes(std::string_view a, std::string_view b) {
  std::string difference(a);
  int borrow = 0;
  for (std::size_t i = 0; i < difference.size(); ++i) {
    int d = a[a.size() - 1 - i] - '0' - borrow;
    if (i < b.size()) d -= b[b.size() - 1 - i] - '0';
    borrow = d < 0 ? 1 : 0;
    difference[difference.size() - 1 - i] = static_cast<char>('0' + d + 10 * borrow);
  }
  return difference;
}

// One more in the last digit.
void increment(std::string& digits) {
  for (std::size_t i = digits.size(); i > 0; --i) {
    if (digits[i - 1] != '9') {
      ++digits[i - 1];
      return;
    }
    digits[i - 1] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

ExactDecimal::ExactDecimal(const Decimal& number)
    : negative_(number.negative), places_(static_cast<int>(number.fraction.size())) {
  digits_.reserve(number.whole.size() + number.fraction.size());
  digits_.append(number.whole).append(number.fraction);
  normalise();
}

ExactDecimal ExactDecimal::whole_number(std::uint64_t n) {
  ExactDecimal d;
  d.digits_ = std::to_string(n);
  d.normalise();
  return d;
}

void ExactDecimal::widen(int places) {
  if (places <= places_) return;
  if (!digits_.empty()) digits_.append(static_cast<std::size_t>(places - places_), '0');
  places_ = places;
}

void ExactDecimal::normalise() {
  std::size_t zeros = 0;
  while (zeros < digits_.size() && digits_[zeros] == '0') ++zeros;
  digits_.erase(0, zeros);
  if (digits_.empty()) negative_ = false;
}

void ExactDecimal::add(const ExactDecimal& other) {
  if (other.is_zero()) {
    widen(other.places_);
    return;
  }
  ExactDecimal b = other;
  widen(b.places_);
  b.widen(places_);
  if (negative_ == b.negative_) {
    digits_ = add_magnitudes(digits_, b.digits_);
  } else if (compare_magnitudes(digits_, b.digits_) >= 0) {
    digits_ = subtract_magnitudes(digits_, b.digits_);
  } else {
    digits_ = subtract_magnitudes(b.digits_, digits_);
    negative_ = b.negative_;
  }
  normalise();
}

int ExactDecimal::compare(const ExactDecimal& other) const {
  if (negative_ != other.negative_) return negative_ ? -1 : 1;
  ExactDecimal a = *this;
  ExactDecimal b = other;
  a.widen(b.places_);
  b.widen(a.places_);
  int magnitude = compare_magnitudes(a.digits_, b.digits_);
  return negative_ ? -magnitude : magnitude;
}

ExactDecimal ExactDecimal::rounded(int places) const {
  ExactDecimal r = *this;
  places = std::max(places, 0);
  if (places >= places_) {
    r.widen(places);
    return r;
  }
  const std::size_t dropped = static_cast<std::size_t>(places_ - places);
  const std::size_t n = digits_.size();
  // Digits the string does not hold are the zeros in front of it.
  const char first_dropped = n >= dropped ? digits_[n - dropped] : '0';
  r.digits_ = n > dropped ? digits_.substr(0, n - dropped) : std::string();
  r.places_ = places;
  if (first_dropped >= '5') increment(r.digits_);
  r.normalise();
  return r;
}

ExactDecimal ExactDecimal::divided(std::uint32_t count, int places) const {
  places = std::max(places, 0);
  // The quotient cut (not rounded) after at least one digit more than is
  // kept: the first of the digits rounding drops is then the exact
  // quotient's, and it alone decides, half away from zero.
  ExactDecimal cut;
  cut.negative_ = negative_;
  cut.places_ = std::max(places + 1, places_);
  std::string dividend = digits_;
  dividend.append(static_cast<std::size_t>(cut.places_ - places_), '0');
  cut.digits_.reserve(dividend.size());
  std::uint64_t remainder = 0;  // below count, so remainder * 10 + 9 fits
  for (char c : dividend) {
    remainder = remainder * 10 + static_cast<unsigned>(c - '0');
    cut.digits_.push_back(static_cast<char>('0' + static_cast<int>(remainder / count)));
    remainder %= count;
  }
  cut.normalise();
  return cut.rounded(places);
}

std::string ExactDecimal::whole_digits() const {
  const std::size_t places = static_cast<std::size_t>(places_);
  if (digits_.size() <= places) return "0";
  return digits_.substr(0, digits_.size() - places);
}

std::string ExactDecimal::fraction_digits() const {
  const std::size_t places = static_cast<std::size_t>(places_);
  if (digits_.size() >= places) return digits_.substr(digits_.size() - places);
  return std::string(places - digits_.size(), '0') + digits_;
}

}  // namespace mivo
