// Exact decimal arithmetic for what a report computes: sums, minima, maxima and averages, with no binary
// floating point anywhere, for any number of digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/number.h"

namespace mivo {

class ExactDecimal {
 public:
  // Zero.
  ExactDecimal() = default;
  // The worth of a number read from a value.
  explicit ExactDecimal(const Decimal& number);
  // A whole number: a count, a page number.
  static ExactDecimal whole_number(std::uint64_t n);

  // Adds the other number to this one, exactly.
  void add(const ExactDecimal& other);
  // Below, equal to or above zero as this is less than, equal to or greater than the other.
  int compare(const ExactDecimal& other) const;
  bool is_zero() const { return digits_.empty(); }
  bool negative() const { return negative_; }

  // This number with `places` digits after the point, rounded half away
  // from zero when it has more (2.345 gives 2.35, -2.345 gives -2.35), with
  // zeros added when it has fewer. A number that rounds to zero is not
  // negative.
  ExactDecimal rounded(int places) const;
  // This number divided by `count` (not 0), rounded the same way to `places`
  // digits after the point.
  ExactDecimal divided(std::uint32_t count, int places) const;

  // The digits before the point, without leading zeros ("0" for none), and
  // the digits after it, as many as the number's places.
  std::string whole_digits() const;
  std::string fraction_digits() const;
  int places() const { return places_; }

 private:
  // Gives the number `places` digits after the point by adding zeros; never fewer.
  void widen(int places);
  // Takes leading zeros off the digits; zero is never negative.
  void normalise();

  bool negative_ = false;
  // The magnitude's digits, most significant first, without leading zeros:
  // empty for zero. The last places_ of them lie after the point (there may
  // be fewer digits than places: 0.05 is "5" with 2 places).
  std::string digits_;
  int places_ = 0;
};

}  // namespace mivo
