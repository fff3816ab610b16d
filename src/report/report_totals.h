// What a report counts and adds up as it goes: the records of the report, of the page and of each group, and
// the numbers of the database fields that computed values take, exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "config/exact_decimal.h"
#include "db/catalogue.h"
#include "sheet/field_format.h"

namespace mivo {

// The values of one record, field by field in catalogue order.
struct FieldValues {
  std::array<std::string_view, FIELDS_MAX> values{};
};

// The numbers among one field's values over a scope; values that are not
// numbers are left out.
struct FieldTotals {
  std::uint32_t numbers = 0;
  ExactDecimal sum;
  ExactDecimal minimum;
  ExactDecimal maximum;
  // The most decimals any of the numbers was written with: what a total
  // shows when its format keeps the decimals as written.
  int written_decimals = 0;

  // Adds a number written with `written` decimals.
  void add(const ExactDecimal& value, int written);
};

class ReportTotals {
 public:
  // The report, the page and the group levels, each with totals of its own.
  static constexpr int SLOTS = 2 + GROUP_LEVELS;
  static int slot_of(Scope scope, int level);

  // The catalogue fields whose numbers are added up, and the slots that
  // anything is shown of (the others are left alone). Starts every slot.
  void track(std::vector<int> fields, std::array<bool, SLOTS> used);
  // Starts the slot again from nothing: a new page, a new group.
  void start(int slot);
  // Counts the record in every slot, and adds its numbers.
  void add_record(const FieldValues& record);

  std::uint32_t records(int slot) const { return records_[static_cast<std::size_t>(slot)]; }
  // The totals of a tracked catalogue field in the slot.
  const FieldTotals& field(int slot, int catalogue_field) const;

 private:
  std::vector<int> fields_;
  std::array<bool, SLOTS> used_{};
  std::array<std::uint32_t, SLOTS> records_{};
  std::array<std::vector<FieldTotals>, SLOTS> totals_;
};

}  // namespace mivo
