// Tests for writing CSV rows out of data, and reading them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/csv_reader.h"
#include "csv/csv_writer.h"

namespace mivo {
namespace {

// Writes rows with append_csv_row and compares them first byte for byte, then through parse_csv,
// so writer and reader are held to the same quoting rules.
std::string row_of(const std::vector<std::string_view>& fields) {
  std::string out;
  append_csv_row(out, fields);
  return out;
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(row_of({"Abernethy", "Clara", "14 Willow Row"}), "Abernethy,Clara,14 Willow Row\n");
  // A carriage return alone brings quotes although the reader would not end a row there; blanks at
  // the ends of a field do not.
  EXPECT_EQ(row_of({"3 Mill Lane, Flat 2", "The \"Old Forge\"", "a\rb", " x "}),
            "\"3 Mill Lane, Flat 2\",\"The \"\"Old Forge\"\"\",\"a\rb\", x \n");
  EXPECT_EQ(row_of({"", "", ""}), ",,\n");
  EXPECT_EQ(row_of({""}), "\"\"\n");  // not an empty line
  EXPECT_EQ(row_of({}), "\n");
}

TEST(CsvWriter, TheReaderReadsTheRowsBack) {
  const std::vector<std::vector<std::string_view>> rows = {
      {"name", "street"}, {"Fairbairn", "The \"Old Forge\", Lower Green"}, {"", "x\ry"}, {"\"", ","}};
  std::string text;
  for (const auto& r : rows) append_csv_row(text, r);
  CsvTable table = parse_csv(text);
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(table.rows[i], CsvRow(rows[i].begin(), rows[i].end())) << i;
  }
  std::string lone;
  append_csv_row(lone, std::vector<std::string_view>{""});
  // Without its quotes the lone field would leave an empty line at the end, which parse_csv drops,
  // and the last row would be "only".
  EXPECT_EQ(parse_csv("only\n" + lone).rows.back(), CsvRow{""});
}

}  // namespace
}  // namespace mivo
