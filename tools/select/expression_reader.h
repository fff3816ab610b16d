// Reading the --where expressions and the --sort keys of the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "select/condition.h"

namespace mivo::select {

// Why a text does not read, and the byte where reading stopped (the text's
// length when it ended too soon).
struct SyntaxError {
  std::string what;
  std::size_t at = 0;
};

// Conditions nest at most this deep, in parentheses and under not.
constexpr int NESTING_MAX = 100;

struct ConditionReading {
  Condition condition;
  std::optional<SyntaxError> error;  // the condition is empty when there is one
};

// Reads one --where expression: comparisons FIELD OP VALUE, with not, and,
// or (binding in that order, in any case) and parentheses. FIELD is a bare
// word (letters, digits, _ - . and any byte beyond ASCII) or any text but ]
// in [ ]; OP one of = != < <= > >= ~ !~; VALUE a bare word (which may also
// hold +), a text in "..." (where \" and \\ stand for " and \), or in '...'.
// Blanks (space, tab, CR, LF) may stand between the parts. The values, and
// the fields they are compared with, read dates as `dates` says.
ConditionReading read_condition(std::string_view text, DateOrder dates);

// A --sort key: the field and the direction.
struct SortKey {
  FieldName field;
  bool descending = false;
};

struct SortKeyReading {
  SortKey key;
  std::optional<SyntaxError> error;
};

// Reads a --sort key: FIELD, or FIELD:desc (desc in any case), the field
// written as in an expression.
SortKeyReading read_sort_key(std::string_view text);

// Whether the name could be written as a bare word in an expression: it is
// made of bare-word characters and is not one of the keywords.
bool is_bare_field_name(std::string_view name);

}  // namespace mivo::select
