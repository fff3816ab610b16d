// Fuzz target: any bytes as a --where expression and a --sort key; what reads is written back, read again and tested.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "select/expression_reader.h"
#include "text/characters.h"
#include "text/safe_text.h"
#include "select/value_order.h"

using namespace mivo;
using namespace mivo::select;

namespace {

constexpr std::size_t FIELDS = 4;
constexpr std::size_t VALUES_TRIED = 16;

int sign(int v) { return (v > 0) - (v < 0); }

// The comparisons of a condition, in the order they are written.
void comparisons_of(const Condition& c, std::vector<const Comparison*>& out) {
  if (c.comparison) out.push_back(c.comparison.get());
  for (const Condition& part : c.parts) comparisons_of(part, out);
}

// What one operator says of a value against the comparison's value; each
// operator has its opposite, and exactly one of <, = and > holds.
void check_operators(const Comparison& c, std::string_view value) {
  const auto holds = [&](Operator op) { return Comparison(c.field, op, c.value, c.date_order).matches(value); };
  fuzz::require(holds(Operator::equal) != holds(Operator::not_equal), "= and != agree");
  fuzz::require(holds(Operator::less) != holds(Operator::greater_or_equal), "< and >= agree");
  fuzz::require(holds(Operator::greater) != holds(Operator::less_or_equal), "> and <= agree");
  fuzz::require(holds(Operator::contains) != holds(Operator::not_contains), "~ and !~ agree");
  fuzz::require(holds(Operator::less) + holds(Operator::equal) + holds(Operator::greater) == 1,
                "not exactly one of <, = and >");
  fuzz::require(c.matches(value) == holds(c.op), "a comparison differs from its own operator");
}

// The --sort order is antisymmetric, and the prefixes agree with it.
void check_sort_order(std::string_view a, std::string_view b, DateOrder dates) {
  const Value va = value_of(a, dates), vb = value_of(b, dates);
  const int ab = compare_for_sort(va, vb);
  fuzz::require(sign(ab) == -sign(compare_for_sort(vb, va)), "the sort order is not antisymmetric");
  const std::uint64_t pa = sort_prefix(va), pb = sort_prefix(vb);
  if (pa != pb) fuzz::require((pa < pb) == (ab < 0) && ab != 0, "the prefixes disagree with the sort order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string shown = safe_text(text);
  for (unsigned char c : shown) fuzz::require(c >= 0x20 && c != 0x7F, "a control byte is shown as it is");
  fuzz::require(safe_text(shown) == shown, "shown text changes when shown again");
  fuzz::require(char_count(text) <= text.size(), "more characters than bytes");

  SortKeyReading key = read_sort_key(text);
  if (key.error) fuzz::require(key.error->at <= text.size(), "a sort key error beyond the text");

  // Each input is read under one of the date orders, chosen by its length.
  constexpr DateOrder ORDERS[] = {DateOrder::iso, DateOrder::day_month_year, DateOrder::month_day_year};
  const DateOrder dates = ORDERS[size % 3];
  ConditionReading reading = read_condition(text, dates);
  if (reading.error) {
    fuzz::require(reading.error->at <= text.size(), "an expression error beyond the text");
    fuzz::require(!reading.error->what.empty(), "an expression error without a reason");
    return 0;
  }
  const std::string once = written(reading.condition);
  ConditionReading again = read_condition(once, dates);
  fuzz::require(!again.error, "the written form of a condition does not read");
  fuzz::require(written(again.condition) == once, "the written form does not read back the same");

  // Records made of the condition's own values, one field after another; the
  // condition read back from its written form tests them the same way.
  const auto bind = [](FieldName& f) { f.position = static_cast<int>(f.name.size() % FIELDS); };
  for_each_field(reading.condition, bind);
  for_each_field(again.condition, bind);
  std::vector<const Comparison*> comparisons;
  comparisons_of(reading.condition, comparisons);
  std::vector<std::string_view> record(FIELDS);
  for (std::size_t i = 0; i < comparisons.size() && i < VALUES_TRIED; ++i) {
    const std::string_view value = comparisons[i]->value;
    record[i % FIELDS] = value;
    fuzz::require(reading.condition.matches(record) == again.condition.matches(record),
                  "the written form tests a record otherwise");
    for (const Comparison* c : comparisons) {
      check_operators(*c, value);
      check_sort_order(c->value, value, dates);
    }
  }
  return 0;
}
