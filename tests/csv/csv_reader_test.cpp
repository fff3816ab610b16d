// Tests for reading CSV text into rows and fields.
#include "csv/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo {
namespace {

using Rows = std::vector<CsvRow>;

TEST(CsvTest, RowsAndFields) {
  struct Case {
    std::string text;
    Rows rows;
    std::vector<int> lines;
  };
  const std::vector<Case> cases = {
      {"", {}, {}},
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},            // no line end after the last row
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},      // CR LF row ends
      {"a,b\r\n1,2\n3,4\r\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
      {",\n,x,\n", {{"", ""}, {"", "x", ""}}, {1, 2}},            // empty fields
      {"a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},               // an empty line is one empty field
      {"a\n\n\r\nb\n", {{"a"}, {""}, {""}, {"b"}}, {1, 2, 3, 4}},
      {"a\n\n", {{"a"}}, {1}},                                    // but not at the end
      {"a\r\n\r\n\n\r\n", {{"a"}}, {1}},
      {"\n\n", {}, {}},
      {"a\n\"\"\n", {{"a"}, {""}}, {1, 2}},                        // an empty quoted field is a row
      {"\"a,b\",c\n", {{"a,b", "c"}}, {1}},                      // comma inside quotes
      {"\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}, {1}},           // doubled quotes
      {"\"\"\n", {{""}}, {1}},                                    // an empty quoted field
      {"\"\"\"\"\n", {{"\""}}, {1}},
      {"\"two\nlines\",x\ny,z\n", {{"two\nlines", "x"}, {"y", "z"}}, {1, 3}},  // line break inside quotes
      {"\"cr\r\nlf\"\r\n", {{"cr\r\nlf"}}, {1}},                 // a CR LF inside quotes is kept
      {"a\"b,c\n", {{"a\"b", "c"}}, {1}},                        // a quote inside an unquoted field
      {"a\rb,c\n", {{"a\rb", "c"}}, {1}},                        // a CR alone ends no row
      {" a , b \n", {{" a ", " b "}}, {1}},                      // blanks belong to the values
      {"\"x\"", {{"x"}}, {1}},
      {"a,\"b\"\r\n", {{"a", "b"}}, {1}},
      {std::string("n\0ul,x\n", 7), {{std::string("n\0ul", 4), "x"}}, {1}},  // bytes as they stand
      {"\xC3\xB8l,caf\xC3\xA9\n", {{"\xC3\xB8l", "caf\xC3\xA9"}}, {1}},
  };
  for (const Case& c : cases) {
    CsvTable t = parse_csv(c.text);
    EXPECT_EQ(t.error, "") << testing::PrintToString(c.text);
    EXPECT_EQ(t.rows, c.rows) << testing::PrintToString(c.text);
    EXPECT_EQ(t.row_lines, c.lines) << testing::PrintToString(c.text);
  }
}

TEST(CsvTest, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    std::string error;
    int line;
  };
  const std::vector<Case> cases = {
      {"a,b\n1,\"open\n", "a quoted field is not closed", 2},
      {"a,b\n\"x\n\ny", "a quoted field is not closed", 2},  // the line where the quote opened
      {"\"", "a quoted field is not closed", 1},
      {"a\n\"x\"y\n", "text after the closing quote of a field", 2},
      {"\"multi\nline\" tail\n", "text after the closing quote of a field", 2},
      {"\"x\"\r", "text after the closing quote of a field", 1},  // a CR alone is no row end
  };
  for (const Case& c : cases) {
    CsvTable t = parse_csv(c.text);
    EXPECT_EQ(t.error, c.error) << testing::PrintToString(c.text);
    EXPECT_EQ(t.error_line, c.line) << testing::PrintToString(c.text);
  }
}

TEST(CsvTest, FieldsViewTheTextUnlessTheirQuotesAreDoubled) {
  const std::string text = "plain,\"quoted, plain\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",\"\"\"\"\n";
  CsvFields read = read_csv_fields(text);
  // Moving the table keeps the copies where the views look.
  const CsvFields fields = std::move(read);
  ASSERT_EQ(fields.error, "");
  ASSERT_EQ(fields.rows(), 2u);
  using Views = std::vector<std::string_view>;
  EXPECT_EQ(Views(fields.row(0).begin(), fields.row(0).end()), (Views{"plain", "quoted, plain", "say \"hi\""}));
  EXPECT_EQ(Views(fields.row(1).begin(), fields.row(1).end()), (Views{"two\r\nlines", "\""}));
  EXPECT_EQ(fields.row_lines, (std::vector<int>{1, 2}));
  const auto in_text = [&](std::string_view field) {
    return field.data() >= text.data() && field.data() + field.size() <= text.data() + text.size();
  };
  EXPECT_TRUE(in_text(fields.row(0)[0]));
  EXPECT_TRUE(in_text(fields.row(0)[1]));
  EXPECT_FALSE(in_text(fields.row(0)[2]));
  EXPECT_TRUE(in_text(fields.row(1)[0]));
  EXPECT_FALSE(in_text(fields.row(1)[1]));
  EXPECT_EQ(fields.copies.size(), 2u);
}

TEST(CsvTest, FieldEndsAtEveryPlaceInTheGroupsOfEightBytes) {
  // An unquoted field is passed over eight bytes at a time: each byte that
  // ends it, and each that looks like one without ending it, at every
  // position of the first groups, with text after it.
  for (std::size_t n = 0; n < 20; ++n) {
    const std::string x(n, 'x');
    const std::string high(n, '\xE9');
    struct Case {
      std::string text;
      Rows rows;
    };
    const std::vector<Case> cases = {
        {x + ",y\n", {{x, "y"}}},
        {x + "\ny,z", {{x}, {"y", "z"}}},
        {x + "\r\ny", {{x}, {"y"}}},
        {x + "\rz,y", {{x + "\rz", "y"}}},                             // a CR alone ends nothing
        {x + "\r", {{x + "\r"}}},                                      // nor at the end of the text
        {x + std::string("\0z\t,y", 5), {{x + std::string("\0z\t", 3), "y"}}},  // nor other bytes below a blank
        {high + "," + high + "\nz" + high, {{high, high}, {"z" + high}}},  // bytes with the high bit set
        {"a" + x + "\"q\",y", {{"a" + x + "\"q\"", "y"}}},
    };
    for (const Case& c : cases) {
      CsvTable t = parse_csv(c.text);
      EXPECT_EQ(t.error, "") << testing::PrintToString(c.text);
      EXPECT_EQ(t.rows, c.rows) << testing::PrintToString(c.text);
    }
  }
}

TEST(CsvTest, ReadingStopsAtTheFirstRowBeyondTheLimit) {
  // Three rows fit; the fourth starts on line 5 (a quoted field spans two
  // lines), and what follows it, a quote never closed, is not read.
  CsvTable t = parse_csv("a\n\"b\nc\"\nd\ne\n\"never closed\n", 3);
  EXPECT_TRUE(t.too_many_rows);
  EXPECT_EQ(t.error, "more than 3 rows");
  EXPECT_EQ(t.error_line, 5);
  EXPECT_EQ(t.rows, (std::vector<CsvRow>{{"a"}, {"b\nc"}, {"d"}}));
  // Empty lines at the end are no rows, so they are not over the limit.
  t = parse_csv("a\nb\nc\n\n\n", 3);
  EXPECT_FALSE(t.too_many_rows);
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.rows.size(), 3u);
}

}  // namespace
}  // namespace mivo
