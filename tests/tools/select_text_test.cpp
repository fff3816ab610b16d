// Tests for what mivo_select writes out of data: text shown on a terminal, and CSV rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mkdb/csv.h"
#include "select/csv_row.h"
#include "select/shown_text.h"

namespace mivo::select {
namespace {

TEST(SelectShownText, ControlCharactersAndBrokenUtf8AreEscaped) {
  const struct {
    std::string bytes;
    std::string shown;
    std::size_t characters;
  } cases[] = {
      {"Oslo, West", "Oslo, West", 10},
      {"\xC3\x85lesund \xE2\x82\xAC \xF0\x9F\x99\x82", "\xC3\x85lesund \xE2\x82\xAC \xF0\x9F\x99\x82", 11},
      {"a\x1B[2Jb", "a\\x1B[2Jb", 6},
      {std::string("\0\t\r\n\x7F", 5), "\\x00\\x09\\x0D\\x0A\\x7F", 5},
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m", 4},      // a C1 control written in UTF-8
      {"\xC2\xA0", "\xC2\xA0", 1},                 // the first character after the C1 controls
      {"caf\xE9", "caf\\xE9", 4},                  // Latin-1, not UTF-8
      {"\xC0\xAF", "\\xC0\\xAF", 2},               // an overlong form
      {"\xED\xA0\x80", "\\xED\\xA0\\x80", 3},      // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", 4},  // beyond U+10FFFF
      {"\xE2\x82", "\\xE2\\x82", 2},               // cut short
      {"\xE2\x82" "A", "\\xE2\\x82A", 3},
      {"\\x41", "\\x41", 4},                       // a backslash stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown_text(c.bytes), c.shown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(character_count(c.bytes), c.characters) << testing::PrintToString(c.bytes);
  }
}

// Appends to an empty string, so the result is exactly one row with its line end.
std::string row_of(const std::vector<std::string_view>& fields) {
  std::string out;
  append_csv_row(out, fields);
  return out;
}

TEST(SelectCsvRow, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(row_of({"Abernethy", "Clara", "14 Willow Row"}), "Abernethy,Clara,14 Willow Row\n");
  // A comma, a quote or a carriage return brings quotes round the field, and inner quotes are
  // doubled; the blanks in " x " alone do not.
  EXPECT_EQ(row_of({"3 Mill Lane, Flat 2", "The \"Old Forge\"", "a\rb", " x "}),
            "\"3 Mill Lane, Flat 2\",\"The \"\"Old Forge\"\"\",\"a\rb\", x \n");
  EXPECT_EQ(row_of({"", "", ""}), ",,\n");
  EXPECT_EQ(row_of({""}), "\"\"\n");  // not an empty line
  EXPECT_EQ(row_of({}), "\n");
}

TEST(SelectCsvRow, MkdbReadsTheRowsBack) {
  const std::vector<std::vector<std::string_view>> rows = {
      {"name", "street"}, {"Fairbairn", "The \"Old Forge\", Lower Green"}, {"", "x\ry"}, {"\"", ","}};
  std::string text;
  for (const auto& r : rows) append_csv_row(text, r);
  mkdb::CsvTable table = mkdb::parse_csv(text);
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(table.rows[i], mkdb::CsvRow(rows[i].begin(), rows[i].end())) << i;
  }
  std::string lone;
  // A lone empty field is checked apart: if the reader took its row for a blank line and dropped
  // it, back() would be the row "only" and the comparison would fail.
  append_csv_row(lone, std::vector<std::string_view>{""});
  EXPECT_EQ(mkdb::parse_csv("only\n" + lone).rows.back(), mkdb::CsvRow{""});
}

}  // namespace
}  // namespace mivo::select
