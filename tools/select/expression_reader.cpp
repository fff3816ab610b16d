// A recursive-descent reader over the text, scanning each part as the grammar expects it.
#include "select/expression_reader.h"

#include <array>
#include <utility>

namespace mivo::select {
namespace {

// Thrown inside the reader only; read_condition and read_sort_key turn it into their result.
struct Stop {
  // Copied into the result's error as it stands, so `at` must already be a byte offset into the
  // whole text.
  SyntaxError error;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_word_byte(char c) {
  // Where char is signed, bytes beyond ASCII are negative, and without this cast the test against
  // 0x80 would never hold.
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '-' ||
         b == '.' || b >= 0x80;
}

// Only `word` is folded, so `lower` must be given in lower case already.
bool same_ignoring_case(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (folded_byte(word[i]) != lower[i]) return false;
  }
  return true;
}

constexpr std::array<std::string_view, 3> KEYWORDS{"not", "and", "or"};

bool is_keyword(std::string_view word) {
  for (std::string_view k : KEYWORDS) {
    if (same_ignoring_case(word, k)) return true;
  }
  return false;
}

// Operators with two characters first, so that "<=" is not read as "<".
constexpr std::array<std::pair<std::string_view, Operator>, 8> OPERATORS{{
    {"!=", Operator::not_equal},
    {"<=", Operator::less_or_equal},
    {">=", Operator::greater_or_equal},
    {"!~", Operator::not_contains},
    {"=", Operator::equal},
    {"<", Operator::less},
    {">", Operator::greater},
    {"~", Operator::contains},
}};

class Reader {
 public:
  Reader(std::string_view text, DateOrder dates) : text_(text), dates_(dates) {}

  // any_of stops at the first thing it cannot use, so whatever is left here is an error: in "a = 1
  // b" the b at byte 6 is reported.
  Condition condition() {
    Condition c = any_of(0);
    skip_blanks();
    if (!at_end()) {
      if (peek() == ')') fail("a ) without a ( before it");
      fail("expected and, or or the end");
    }
    return c;
  }

  SortKey sort_key() {
    // A colon is no word byte, so a bare name ends before ":desc"; a name that holds a colon needs
    // [ ].
    SortKey key{field_name(false), false};
    skip_blanks();
    if (!at_end() && peek() == ':') {
      ++pos_;
      skip_blanks();
      // bare_word moves pos_ past the wrong word, so its start is kept for the message: "name:asc"
      // is reported at byte 5.
      std::size_t at = pos_;
      if (!same_ignoring_case(bare_word(false), "desc")) fail("expected desc after :", at);
      key.descending = true;
      skip_blanks();
    }
    if (!at_end()) fail("expected :desc or the end");
    return key;
  }

 private:
  [[noreturn]] void fail(std::string what) { fail(std::move(what), pos_); }
  [[noreturn]] void fail(std::string what, std::size_t at) { throw Stop{{std::move(what), at}}; }

  bool at_end() const { return pos_ >= text_.size(); }
  // Has no bounds check of its own, so callers test at_end() first.
  char peek() const { return text_[pos_]; }
  void skip_blanks() {
    while (!at_end() && is_blank(peek())) ++pos_;
  }

  // The bare word that starts here, taken; "" when none does.
  std::string_view bare_word(bool plus_too) {
    std::size_t start = pos_;
    while (!at_end() && (is_word_byte(peek()) || (plus_too && peek() == '+'))) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Takes the keyword if it stands here as a whole word.
  bool keyword(std::string_view lower) {
    skip_blanks();
    std::size_t start = pos_;
    if (same_ignoring_case(bare_word(false), lower)) return true;
    // Steps back over the whole word, so that a field such as "notes" is read again from its start
    // as a name.
    pos_ = start;
    return false;
  }

  // Stops at the not or ( at `at` when it would nest too deep.
  void check_nesting(int depth, std::size_t at) {
    // Depth counts from 0, so 100 levels pass and the next one stops. This also bounds the
    // recursion through negation and primary.
    if (depth >= NESTING_MAX) fail("nested more than " + std::to_string(NESTING_MAX) + " deep", at);
  }

  // or binds loosest: a or b and c is a or (b and c).
  Condition any_of(int depth) { return joined(depth, "or", Condition::Kind::any); }
  Condition all_of(int depth) { return joined(depth, "and", Condition::Kind::all); }

  // A lone operand is returned as it is, with no group around it. Operands at one level share one
  // group: "a = 1 or b = 2 or c = 3" gives one `any` with three parts.
  Condition joined(int depth, std::string_view word, Condition::Kind kind) {
    Condition first = kind == Condition::Kind::any ? all_of(depth) : negation(depth);
    if (!keyword(word)) return first;
    Condition group;
    group.kind = kind;
    group.parts.push_back(std::move(first));
    // The keyword has been taken by the test before each pass, so an operand must follow; a
    // trailing "and" fails in field_name.
    do {
      group.parts.push_back(kind == Condition::Kind::any ? all_of(depth) : negation(depth));
    } while (keyword(word));
    return group;
  }

  Condition negation(int depth) {
    skip_blanks();
    std::size_t at = pos_;
    if (!keyword("not")) return primary(depth);
    check_nesting(depth, at);
    Condition c;
    c.kind = Condition::Kind::negation;
    // Takes one operand, not a chain, so "not a = 1 and b = 2" negates only the first comparison.
    // Each further not goes one level deeper.
    c.parts.push_back(negation(depth + 1));
    return c;
  }

  Condition primary(int depth) {
    skip_blanks();
    if (!at_end() && peek() == '(') {
      check_nesting(depth, pos_);
      ++pos_;
      // Starts again at the loosest level, which is how parentheses let an or stand inside an and.
      Condition inner = any_of(depth + 1);
      skip_blanks();
      if (at_end() || peek() != ')') fail("expected and, or or )");
      ++pos_;
      return inner;
    }
    FieldName field = field_name(true);
    Operator op = operator_here();
    std::string value = value_here();
    Condition c;
    c.kind = Condition::Kind::comparison;
    c.comparison = std::make_unique<Comparison>(std::move(field), op, std::move(value), dates_);
    return c;
  }

  FieldName field_name(bool keywords_reserved) {
    skip_blanks();
    FieldName field;
    field.at = pos_;
    if (!at_end() && peek() == '[') {
      // The name is taken byte for byte up to the first ], blanks and keywords included. pos_
      // still stands at the [ if either check fails, so the message points there.
      std::size_t close = text_.find(']', pos_ + 1);
      if (close == std::string_view::npos) fail("a [ that is not closed with ]");
      if (close == pos_ + 1) fail("[] names no field");
      field.name = text_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      return field;
    }
    field.name = bare_word(false);
    if (field.name.empty()) fail("expected a field name");
    // In a condition a bare "or" here is more likely a missing operand than a name. Sort keys have
    // no keywords and pass false.
    if (keywords_reserved && is_keyword(field.name)) {
      fail("expected a field name, not the keyword " + field.name + " (a field of that name is written [" +
               field.name + "])",
           field.at);
    }
    return field;
  }

  Operator operator_here() {
    skip_blanks();
    for (const auto& [spelling, op] : OPERATORS) {
      // substr shortens near the end of the text and gives "" at the end, which matches no
      // spelling.
      if (text_.substr(pos_, spelling.size()) == spelling) {
        pos_ += spelling.size();
        return op;
      }
    }
    fail("expected an operator: = != < <= > >= ~ !~");
  }

  std::string value_here() {
    skip_blanks();
    if (!at_end() && peek() == '"') return double_quoted();
    if (!at_end() && peek() == '\'') {
      std::size_t close = text_.find('\'', pos_ + 1);
      if (close == std::string_view::npos) fail("a quoted value that is not closed");
      std::string value(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return value;
    }
    // Keywords are not reserved here, so "city = or" compares with the text or. A slash is no word
    // byte, so 17/07/2002 has to be quoted.
    std::string value(bare_word(true));
    // An empty value can only be written in quotes.
    if (value.empty()) fail("expected a value");
    return value;
  }

  std::string double_quoted() {
    // Kept so that an unclosed value is reported at its opening quote, not at the end of the text.
    std::size_t open = pos_++;
    std::string value;
    for (;;) {
      if (at_end()) fail("a quoted value that is not closed", open);
      char c = text_[pos_++];
      if (c == '"') return value;
      if (c == '\\') {
        if (at_end() || (peek() != '"' && peek() != '\\')) fail("in \"...\" only \" and \\ may follow \\", pos_ - 1);
        // Taken without the test for a closing quote, so \" adds a quote and reading goes on.
        c = text_[pos_++];
      }
      value += c;
    }
  }

  std::string_view text_;
  DateOrder dates_;
  // The next byte to read, never past the text's length; a failure without a place of its own is
  // reported here.
  std::size_t pos_ = 0;
};

}  // namespace

ConditionReading read_condition(std::string_view text, DateOrder dates) {
  try {
    return {Reader(text, dates).condition(), std::nullopt};
  } catch (Stop& stop) {
    // Whatever was built before the stop is dropped, so callers must look at `error` before using
    // the condition.
    return {Condition{}, std::move(stop.error)};
  }
}

SortKeyReading read_sort_key(std::string_view text) {
  try {
    return {Reader(text, DateOrder::iso).sort_key(), std::nullopt};  // a key holds no values
  } catch (Stop& stop) {
    return {SortKey{}, std::move(stop.error)};
  }
}

bool is_bare_field_name(std::string_view name) {
  // A keyword is refused because field_name(true) would not take it bare, though a sort key would.
  if (name.empty() || is_keyword(name)) return false;
  for (char c : name) {
    if (!is_word_byte(c)) return false;
  }
  return true;
}

}  // namespace mivo::select
