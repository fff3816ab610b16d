// Counting records and adding up their numbers by scope.
#include "report/report_totals.h"

#include <algorithm>
#include <optional>

namespace mivo {

// Keeps a record count and field totals in one slot per scope. track() comes first, since it sets
// the fields and sizes the slots; add_record() then feeds the slots together, and start() empties
// one without touching the others. A slot not in use has an empty totals vector, which
// add_record() skips and field() answers with zero totals.
void FieldTotals::add(const ExactDecimal& value, int written) {
  // The first number seeds both ends; compared with default values instead, it might never replace
  // them.
  if (numbers == 0) {
    minimum = maximum = value;
  } else {
    if (value.compare(minimum) < 0) minimum = value;
    if (value.compare(maximum) > 0) maximum = value;
  }
  sum.add(value);
  written_decimals = std::max(written_decimals, written);
  ++numbers;
}

int ReportTotals::slot_of(Scope scope, int level) {
  switch (scope) {
    case Scope::report: return 0;
    case Scope::page: return 1;
    // Level 1 gives slot 2. A level outside 1 to GROUP_LEVELS is clamped, so the result stays a
    // valid index.
    case Scope::group: return 1 + std::clamp(level, 1, GROUP_LEVELS);
  }
  return 0;
}

void ReportTotals::track(std::vector<int> fields, std::array<bool, SLOTS> used) {
  fields_ = std::move(fields);
  used_ = used;
  for (int slot = 0; slot < SLOTS; ++slot) start(slot);
}

void ReportTotals::start(int slot) {
  const std::size_t s = static_cast<std::size_t>(slot);
  records_[s] = 0;
  totals_[s].assign(used_[s] ? fields_.size() : 0, FieldTotals{});
}

void ReportTotals::add_record(const FieldValues& record) {
  for (std::uint32_t& n : records_) ++n;
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    // Each value is read once, whatever the number of slots it goes to.
    std::optional<Decimal> number = read_decimal(record.values[static_cast<std::size_t>(fields_[f])]);
    if (!number) continue;
    const ExactDecimal value(*number);
    const int written = static_cast<int>(number->written_decimals);
    for (std::vector<FieldTotals>& slot : totals_) {
      if (!slot.empty()) slot[f].add(value, written);
    }
  }
}

const FieldTotals& ReportTotals::field(int slot, int catalogue_field) const {
  static const FieldTotals NONE;
  const std::vector<FieldTotals>& totals = totals_[static_cast<std::size_t>(slot)];
  for (std::size_t f = 0; f < fields_.size() && f < totals.size(); ++f) {
    if (fields_[f] == catalogue_field) return totals[f];
  }
  return NONE;
}

}  // namespace mivo
