// Tests for reading --where expressions and --sort keys, and for testing records against a condition.
#include "select/expression_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace mivo::select {
namespace {

// The condition the text reads as, written out in full, or "error: ..." with the byte where reading stopped.
std::string read_as(std::string_view text) {
  // The date order is fixed to iso, so a reading does not depend on anything outside the text.
  ConditionReading r = read_condition(text, DateOrder::iso);
  // Positions count bytes from 0. In "a == 1" the first = is taken as the operator at byte 2, and
  // the second, at byte 3, is where a value was expected.
  if (r.error) return "error at " + std::to_string(r.error->at) + ": " + r.error->what;
  return written(r.condition);
}

// The expected form makes the grouping visible: fields stand in brackets, values in double quotes,
// and each run of and or of or gets one pair of parentheses. In "a = 1 or b = 2 and c = 3" the
// inner pair round b and c shows that and binds tighter than or. A chain of three ands shares a
// single pair, and doubled parentheses in the source leave no trace.
TEST(SelectExpression, PrecedenceAndParentheses) {
  const struct {
    const char* text;
    const char* condition;
  } cases[] = {
      {"a = 1", R"([a] = "1")"},
      {"a = 1 and b = 2 and c = 3", R"(([a] = "1" and [b] = "2" and [c] = "3"))"},
      {"a = 1 or b = 2 and c = 3", R"(([a] = "1" or ([b] = "2" and [c] = "3")))"},
      {"a = 1 and b = 2 or c = 3", R"((([a] = "1" and [b] = "2") or [c] = "3"))"},
      {"(a = 1 or b = 2) and c = 3", R"((([a] = "1" or [b] = "2") and [c] = "3"))"},
      {"not a = 1 and b = 2", R"((not [a] = "1" and [b] = "2"))"},
      {"not (a = 1 and b = 2)", R"(not ([a] = "1" and [b] = "2"))"},
      {"not not a = 1", R"(not not [a] = "1")"},
      {"((a = 1))", R"([a] = "1")"},
      {"a = 1 or not b = 2 or c = 3", R"(([a] = "1" or not [b] = "2" or [c] = "3"))"},
      // Keywords in any case; no blanks needed around operators and parentheses.
      {"a=1 AND b=2 Or NOT c=3", R"((([a] = "1" and [b] = "2") or not [c] = "3"))"},
      {"(a=1)or(b=2)", R"(([a] = "1" or [b] = "2"))"},
      {" \t\r\na\n=\n1\n", R"([a] = "1")"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_as(c.text), c.condition) << c.text;
}

// The quoting rules differ by quote character. In double quotes a backslash escapes a quote or a
// backslash; in single quotes it is an ordinary character, which is why \c comes back written as
// \\c. A doubled single quote is no escape either: in 'it''s' the value ends at byte 7, and the
// next quote at byte 8 is where and, or or the end was expected.
TEST(SelectExpression, FieldsValuesAndOperators) {
  const struct {
    const char* text;
    const char* condition;
  } cases[] = {
      {"a = b", R"([a] = "b")"},
      {"a != b", R"([a] != "b")"},
      {"a < b", R"([a] < "b")"},
      {"a <= b", R"([a] <= "b")"},
      {"a > b", R"([a] > "b")"},
      {"a >= b", R"([a] >= "b")"},
      {"a ~ b", R"([a] ~ "b")"},
      {"a !~ b", R"([a] !~ "b")"},
      {"a<=b", R"([a] <= "b")"},
      {"a!~b", R"([a] !~ "b")"},
      // Bare words: letters, digits, _ - . and bytes beyond ASCII; + in values too.
      {"zip_code-2.x = -42.50", R"([zip_code-2.x] = "-42.50")"},
      {"a = +5", R"([a] = "+5")"},
      {"a = 1+2", R"([a] = "1+2")"},
      {"by\xC3\xBD = \xC3\x85lesund", "[by\xC3\xBD] = \"\xC3\x85lesund\""},
      // Brackets hold any character but ].
      {"[first name] = Clara", R"([first name] = "Clara")"},
      {"[ a=b (c) \"d\" ] = 1", R"([ a=b (c) "d" ] = "1")"},
      {"[and] = 1", R"([and] = "1")"},
      // Quoted values.
      {R"(a = "Oslo West")", R"([a] = "Oslo West")"},
      {R"(a = "say \"hi\" \\ bye")", R"([a] = "say \"hi\" \\ bye")"},
      {R"(a = 'it''s')", R"(error at 8: expected and, or or the end)"},
      {R"(a = 'a "b" \c')", R"([a] = "a \"b\" \\c")"},
      {R"(a = "")", R"([a] = "")"},
      {"a = ''", R"([a] = "")"},
      {R"(a = ")(and or")", R"([a] = ")(and or")"},
      // In the place of a value a keyword is a value.
      {"a = or", R"([a] = "or")"},
      {"a = not or b = and", R"(([a] = "not" or [b] = "and"))"},
      // A word that only begins like a keyword is a field.
      {"notes = 1 andy", R"(error at 10: expected and, or or the end)"},
      {"notes = 1 and oracle = 2", R"(([notes] = "1" and [oracle] = "2"))"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_as(c.text), c.condition) << c.text;
}

// The place is where the offending part begins, and running out of text gives the text's length,
// as 3 for three blanks. An unclosed quote or bracket is told at its opening character instead,
// because the reader finds out only at the end of the text. In the value "x\" the last quote is
// escaped, so it closes nothing and the error points back to byte 4.
TEST(SelectExpression, EveryErrorAndWhereItStops) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "error at 0: expected a field name"},
      {"   ", "error at 3: expected a field name"},
      {"= 1", "error at 0: expected a field name"},
      {"a", "error at 1: expected an operator: = != < <= > >= ~ !~"},
      {"a 1", "error at 2: expected an operator: = != < <= > >= ~ !~"},
      {"a == 1", "error at 3: expected a value"},
      {"a <> 1", "error at 3: expected a value"},
      {"a ! 1", "error at 2: expected an operator: = != < <= > >= ~ !~"},
      {"a =", "error at 3: expected a value"},
      {"a = )", "error at 4: expected a value"},
      {"a = [b]", "error at 4: expected a value"},
      {"a = 1 b = 2", "error at 6: expected and, or or the end"},
      {"a = 1 and", "error at 9: expected a field name"},
      {"a = 1 or or b = 2",
       "error at 9: expected a field name, not the keyword or (a field of that name is written [or])"},
      {"AND = 1", "error at 0: expected a field name, not the keyword AND (a field of that name is written [AND])"},
      {"not", "error at 3: expected a field name"},
      {"(a = 1", "error at 6: expected and, or or )"},
      {"(a = 1 b", "error at 7: expected and, or or )"},
      {"a = 1)", "error at 5: a ) without a ( before it"},
      {"()", "error at 1: expected a field name"},
      {"[first name = 1", "error at 0: a [ that is not closed with ]"},
      {"[] = 1", "error at 0: [] names no field"},
      {"\"a\" = 1", "error at 0: expected a field name"},
      {"a = \"Oslo", "error at 4: a quoted value that is not closed"},
      {"a = 'Oslo", "error at 4: a quoted value that is not closed"},
      {R"(a = "x\")", "error at 4: a quoted value that is not closed"},
      {R"(a = "C:\dir")", R"(error at 7: in "..." only " and \ may follow \)"},
      {"a = 1 @", "error at 6: expected and, or or the end"},
      {"a+b = 1", "error at 1: expected an operator: = != < <= > >= ~ !~"},  // + only in values
  };
  for (const auto& c : cases) EXPECT_EQ(read_as(c.text), c.error) << c.text;
}

// Parentheses and nots draw on the same limit, so the cases try each alone, then both mixed, at
// the limit and one past it.
TEST(SelectExpression, NestingStopsAtItsLimit) {
  const std::size_t most = NESTING_MAX;
  EXPECT_EQ(read_as(std::string(most, '(') + "a = 1" + std::string(most, ')')), R"([a] = "1")");
  std::string nots;
  for (std::size_t i = 0; i < most; ++i) nots += "not ";
  // The first five characters are enough to tell success from failure here: a reading starts "not
  // n", an error text starts "error".
  EXPECT_EQ(read_as(nots + "a = 1").substr(0, 5), "not n");
  // With a limit of 100 this is 50 parentheses and 50 nots; each not with its blank takes 4 bytes,
  // so the substr keeps 200 bytes.
  EXPECT_EQ(read_as(std::string(most / 2, '(') + nots.substr(0, most / 2 * 4) + "a = 1" + std::string(most / 2, ')'))
                .substr(0, 5),
            "not n");

  // The error is placed at the opening that goes one too deep: with 100 allowed, the 101st
  // parenthesis stands at byte 100.
  EXPECT_EQ(read_as(std::string(most + 1, '(') + "a = 1" + std::string(most + 1, ')')),
            "error at " + std::to_string(most) + ": nested more than 100 deep");
  // The 101st not follows 100 words of 4 bytes, so it starts at byte 400.
  EXPECT_EQ(read_as(nots + "not a = 1"), "error at " + std::to_string(4 * most) + ": nested more than 100 deep");
  // The parenthesis uses one level, so the 100th not is already too deep. It starts after 1 + 99 *
  // 4 = 397 bytes, which is 4 * 100 - 3.
  EXPECT_EQ(read_as("(" + nots + "a = 1)"), "error at " + std::to_string(4 * most - 3) + ": nested more than 100 deep");
  // A long chain of and and or does not nest.
  std::string chain = "a = 1";
  // Even steps add or, odd steps add and, so the result is one comparison or-ed with 5,000 pairs
  // joined by and. The depth stays the same however long the chain grows.
  for (int i = 0; i < 10000; ++i) chain += i % 2 ? " and a = 1" : " or a = 1";
  EXPECT_FALSE(read_condition(chain, DateOrder::iso).error);
}

// The first reading brings the text into its full form; that form must then be a fixed point. It
// would not be if written() left a quote unescaped or dropped a pair of parentheses that changes
// the grouping.
TEST(SelectExpression, WrittenFormReadsBackTheSame) {
  for (const char* text : {"a = 1 or not (b ~ \"x\\\"y\" and [c d] != '')", "not not (a=1 or b=2) and c>=3"}) {
    std::string once = read_as(text);
    EXPECT_EQ(read_as(once), once) << text;
  }
}

// The sort key the text reads as, or "error at" the byte where reading stopped and why.
std::string sort_key_as(std::string_view text) {
  SortKeyReading r = read_sort_key(text);
  if (r.error) return "error at " + std::to_string(r.error->at) + ": " + r.error->what;
  // The brackets show where the name ends: "[a:b]" comes back with the colon inside them, while in
  // "name:desc" the colon has become the direction.
  return "[" + r.key.field.name + "]" + (r.key.descending ? " descending" : "");
}

// The word after the colon is compared as a whole, in any case, so "descending" is refused though
// it begins with desc. After a complete key nothing but blanks may follow: the second colon of
// "name:desc:desc" is refused at byte 9.
TEST(SelectSortKey, FieldsDirectionsAndErrors) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"name", "[name]"},
      {"name:desc", "[name] descending"},
      {"name:DESC", "[name] descending"},
      {" name : desc ", "[name] descending"},
      {"[first name]:desc", "[first name] descending"},
      {"[a:b]", "[a:b]"},
      {"and", "[and]"},  // no keywords in a sort key
      {"", "error at 0: expected a field name"},
      {"name:", "error at 5: expected desc after :"},
      {"name:up", "error at 5: expected desc after :"},
      {"name:descending", "error at 5: expected desc after :"},
      {"name desc", "error at 5: expected :desc or the end"},
      {"name:desc:desc", "error at 9: expected :desc or the end"},
      {"[name", "error at 0: a [ that is not closed with ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(sort_key_as(c.text), c.key) << c.text;
}

// Whether a record passes: the condition bound to fields a and b, which hold the values.
bool passes(std::string_view text, std::string_view a, std::string_view b = "") {
  ConditionReading r = read_condition(text, DateOrder::iso);
  // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
  // function that returns one.
  EXPECT_FALSE(r.error) << text;
  // Reading yields names; the positions have to be set before matches() can pick values. A name
  // other than a gets position 1, so a misspelt field in a case would quietly read b.
  for_each_field(r.condition, [](FieldName& f) { f.position = f.name == "a" ? 0 : 1; });
  // The order must agree with the positions given above: a at 0, b at 1.
  const std::array<std::string_view, 2> values{a, b};
  return r.condition.matches(values);
}

// One text is enough to turn the comparison to bytes: 9 is less than 10 by worth, but "9x" against
// "10" compares the characters 9 and 1 and is not less. A shorter text that begins a longer one
// comes before it, so "apple" is not >= "apples".
TEST(SelectCondition, EachOperatorOnNumbersAndTexts) {
  const struct {
    const char* op;
    const char* value;
    const char* literal;
    bool passes;
  } cases[] = {
      // Two numbers: by worth.
      {"=", "1250.00", "1250", true},
      {"=", "-0", "0", true},
      {"!=", "1.50", "1.5", false},
      {"<", "9", "10", true},
      {"<=", "10.0", "10", true},
      {">", "-2", "-10", true},
      {">=", " 7 ", "007", true},
      // A text on either side: bytes.
      {"=", "1250.00 NOK", "1250", false},
      {"<", "9x", "10", false},
      {">", "b", "a", true},
      {">=", "apple", "apples", false},
      {"=", "Oslo", "oslo", false},
      {"<", "", "0", true},  // the empty value is a text
      {"=", "", "", true},
      // Contains, ignoring ASCII case only.
      {"~", "Harwell Bay", "bay", true},
      {"~", "Harwell Bay", "WELL b", true},
      {"~", "Harwell Bay", "bays", false},
      {"~", "anything", "", true},
      {"~", "", "x", false},
      {"~", "12.50", "2.5", true},      // a number is text here
      {"~", "\xC3\x85lesund", "\xC3\xA5", false},  // Å and å differ: beyond ASCII bytes compare exactly
      {"~", "\xC3\x85lesund", "\xC3\x85LES", true},
      {"!~", "Harwell Bay", "BAY", false},
      {"!~", "Stonemoor", "bay", true},
  };
  for (const auto& c : cases) {
    // The literal is quoted so that blanks and the empty value can be written. Quoting does not
    // make it a text: "1250" still equals 1250.00 by worth. A literal with a double quote or a
    // backslash would need escaping here.
    std::string text = std::string("a ") + c.op + " \"" + c.literal + "\"";
    EXPECT_EQ(passes(text, c.value), c.passes) << '"' << c.value << "\" " << c.op << " \"" << c.literal << '"';
  }
}

// The first two cases hold the same values and differ in parentheses alone. With a = 1 the
// unparenthesised form passes on its left side, while the other fails because a = 2 is then
// required in both branches.
TEST(SelectCondition, NotAndOrWorkAsWritten) {
  const struct {
    const char* text;
    const char* a;
    const char* b;
    bool passes;
  } cases[] = {
      {"a = 1 or b = 1 and a = 2", "1", "0", true},  // or (b and a)
      {"(a = 1 or b = 1) and a = 2", "1", "0", false},
      {"not a = 1 and b = 1", "2", "1", true},       // (not a) and b
      {"not (a = 1 and b = 1)", "1", "1", false},
      {"not not a = 1", "1", "", true},
      {"a = 1 and b = 1", "1", "2", false},
      {"a = 1 or b = 1", "2", "2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(passes(c.text, c.a, c.b), c.passes) << c.text;
}

// A bare name is one that reads back without brackets. "a+b" fails because + belongs to values
// only, and "Or" fails because keywords are recognised in any case.
TEST(SelectExpression, BareFieldNames) {
  EXPECT_TRUE(is_bare_field_name("zip_code-2.x"));
  EXPECT_TRUE(is_bare_field_name("by\xC3\xBD"));
  EXPECT_FALSE(is_bare_field_name("first name"));
  EXPECT_FALSE(is_bare_field_name("a+b"));
  EXPECT_FALSE(is_bare_field_name("Or"));
  EXPECT_FALSE(is_bare_field_name(""));
}

}  // namespace
}  // namespace mivo::select
