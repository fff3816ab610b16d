// A --where condition as a tree: comparisons of a field with a value, under not, and, or.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "select/value_order.h"

namespace mivo::select {

// The byte with ASCII A to Z made a to z; every other byte as it is.
inline char folded_byte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

enum class Operator { equal, not_equal, less, less_or_equal, greater, greater_or_equal, contains, not_contains };

// How the operator is written.
std::string_view operator_text(Operator op);

// A field as the command line names it, and where the name stands there.
struct FieldName {
  std::string name;
  std::size_t at = 0;  // the byte where it starts in its text, for messages
  int position = -1;   // the field's position in the database, once bound
};

// FIELD OP VALUE, dates read as `dates` says. The value's number views the
// value's own text, so a comparison stays where it was made: conditions hold
// it by pointer.
struct Comparison {
  Comparison(FieldName field_name, Operator how, std::string text, DateOrder dates);
  Comparison(const Comparison&) = delete;
  Comparison& operator=(const Comparison&) = delete;

  // Whether a record whose field holds this value passes.
  bool matches(std::string_view field_value) const;

  FieldName field;
  Operator op;
  std::string value;
  std::optional<Decimal> number;  // what value writes, if a number
  DateOrder date_order;           // how dates read, in value and in the field
  std::optional<Period> when;     // what value writes, if a date, a month or a year
  std::string folded;             // value with A to Z made a to z, for ~ and !~
};

struct Condition {
  enum class Kind { comparison, negation, all, any };
  Kind kind = Kind::all;
  std::unique_ptr<Comparison> comparison;  // for a comparison
  std::vector<Condition> parts;            // one for a negation; any number for all (and) and any (or)

  // Whether a record with these field values, by field position, passes; an
  // empty `all` passes every record. The values must reach every field the
  // condition names.
  bool matches(std::span<const std::string_view> values) const;
};

// Calls visit on every field name of the condition, in the order they are
// written; C is Condition or const Condition.
template <typename C, typename Visit>
void for_each_field(C& c, Visit&& visit) {
  if (c.comparison) visit(c.comparison->field);
  for (auto& part : c.parts) for_each_field(part, visit);
}

// The condition written out in full: fields in brackets, values in double
// quotes, every group of and, or and not in parentheses. Reading it back
// gives the same condition.
std::string written(const Condition& c);

}  // namespace mivo::select
