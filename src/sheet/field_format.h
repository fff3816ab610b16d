// What a field of a report sheet shows beyond its text or value: its number format, or the value the report
// computes in its place.
#pragma once

#include <cstdint>

#include "config/number_format.h"

namespace mivo {

// The values a report computes, placed on a sheet like a database field.
enum class Computed : std::uint8_t {
  none,           // a literal or a database field
  page,           // the page number
  page_count,     // the report's pages
  date,           // the date of the run, by the layout's date format
  time,           // the time of the run, by the layout's time format
  record_number,  // the running number of the record, in the report or its group
  count,          // the records of the scope
  sum,            // of a database field's numbers over the scope (the field's `text` names it)
  minimum,
  maximum,
  average,
};

// What a running number, a count or a total is taken over.
enum class Scope : std::uint8_t { report, page, group };

// The group levels a sheet can have, outermost first.
constexpr int GROUP_LEVELS = 3;

// A field's format and computed value, held by the field itself, so that it
// goes where the field goes: moved, copied (with the copy) or deleted (with
// the field).
struct FieldFormat {
  NumberFormat number;
  Computed computed = Computed::none;
  Scope scope = Scope::report;
  std::uint8_t level = 0;  // the group level, 1 to GROUP_LEVELS, for Scope::group
  // The field closes up: what it prints loses its trailing blanks, and the
  // rest of its line moves left to follow one blank after it.
  bool close_up = false;
  // Entries of the layout file about this field that this version does not
  // know: 0 for none, else one more than their place in the layout's
  // kept_field_entries. Written back with the field wherever it then stands.
  std::uint16_t kept = 0;

  // True when the field prints by its format: a computed value, or a number
  // format other than the plain one. Such a field never lets a number run
  // past its length.
  bool formatted() const { return computed != Computed::none || !(number == NumberFormat{}); }
  // True for the computed values that take a database field's numbers.
  bool takes_field() const {
    return computed == Computed::sum || computed == Computed::minimum || computed == Computed::maximum ||
           computed == Computed::average;
  }
  // True for the computed values that have a scope.
  bool has_scope() const { return computed == Computed::record_number || computed == Computed::count || takes_field(); }

  bool operator==(const FieldFormat&) const = default;
};

}  // namespace mivo
