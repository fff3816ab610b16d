// Testing a record against a condition, and writing a condition out.
#include "select/condition.h"

#include <algorithm>

namespace mivo::select {
namespace {

// Whether the text holds the folded needle, ignoring ASCII case.
bool contains_folded(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return false;
  // Only the text's byte is folded here, so the needle must come already folded: a capital left in
  // it would match nothing.
  const auto same = [](char a, char b) { return folded_byte(a) == b; };
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(), same) != text.end();
}

// Puts a backslash before each double quote and backslash, so that neither can be taken for the
// closing quote: a"b\c comes out as "a\"b\\c".
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string_view operator_text(Operator op) {
  switch (op) {
    case Operator::equal: return "=";
    case Operator::not_equal: return "!=";
    case Operator::less: return "<";
    case Operator::less_or_equal: return "<=";
    case Operator::greater: return ">";
    case Operator::greater_or_equal: return ">=";
    case Operator::contains: return "~";
    case Operator::not_contains: return "!~";
  }
  return "?";
}

// Members are initialised in the order the class declares them, so value must stay declared before
// number and when, which are read from it rather than from the moved-from text.
Comparison::Comparison(FieldName field_name, Operator how, std::string text, DateOrder dates)
    : field(std::move(field_name)),
      op(how),
      value(std::move(text)),
      number(read_decimal(value)),
      date_order(dates),
      when(read_period(value, dates)) {
  folded = value;
  std::transform(folded.begin(), folded.end(), folded.begin(), folded_byte);
}

bool Comparison::matches(std::string_view field_value) const {
  // The two text operators are settled first, on folded bytes alone; numbers and dates play no
  // part in them.
  if (op == Operator::contains) return contains_folded(field_value, folded);
  if (op == Operator::not_contains) return !contains_folded(field_value, folded);
  // The field's value is read as a number or a period only when that can matter.
  const Value mine{field_value, number ? read_decimal(field_value) : std::nullopt,
                   when ? read_period(field_value, date_order) : std::nullopt};
  // Only the sign of the result counts: negative when the field's value sorts before the
  // condition's, zero when they rank equal.
  const int order = compare_for_where(mine, Value{value, number, when});
  switch (op) {
    case Operator::equal: return order == 0;
    case Operator::not_equal: return order != 0;
    case Operator::less: return order < 0;
    case Operator::less_or_equal: return order <= 0;
    case Operator::greater: return order > 0;
    case Operator::greater_or_equal: return order >= 0;
    default: return false;
  }
}

bool Condition::matches(std::span<const std::string_view> values) const {
  switch (kind) {
    case Kind::comparison:
      // The field must be bound by now: an unbound position of -1 would turn into a huge index,
      // and nothing checks the range.
      return comparison->matches(values[static_cast<std::size_t>(comparison->field.position)]);
    case Kind::negation:
      return !parts.front().matches(values);
    case Kind::all:
      return std::all_of(parts.begin(), parts.end(), [&](const Condition& p) { return p.matches(values); });
    case Kind::any:
      // Stops at the first part that passes; with no parts it is false, the opposite of an empty
      // `all`.
      return std::any_of(parts.begin(), parts.end(), [&](const Condition& p) { return p.matches(values); });
  }
  return false;
}

// Recurses through the parts, each group bringing its own parentheses, so a negated group needs
// none added: not ([a] = "1" or [b] ~ "x").
std::string written(const Condition& c) {
  switch (c.kind) {
    case Condition::Kind::comparison:
      return "[" + c.comparison->field.name + "] " + std::string(operator_text(c.comparison->op)) + " " +
             quoted(c.comparison->value);
    case Condition::Kind::negation:
      return "not " + written(c.parts.front());
    case Condition::Kind::all:
    case Condition::Kind::any: {
      std::string out = "(";
      for (std::size_t i = 0; i < c.parts.size(); ++i) {
        if (i > 0) out += c.kind == Condition::Kind::all ? " and " : " or ";
        out += written(c.parts[i]);
      }
      return out + ")";
    }
  }
  return "";
}

}  // namespace mivo::select
