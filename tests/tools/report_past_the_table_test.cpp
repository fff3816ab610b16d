// Tests for mivo_report over more records than the tag table has positions:
// a database of the most records there can be against a model of its report,
// and the word it gives when the tag file's extension is no longer the
// table's and the index's.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_command.h"
#include "support/fixtures.h"

namespace mivo::report_tool {
namespace {

using test::read_file;
using test::sheet_block;
using test::write_file;

constexpr int MOST_RECORDS = 65535;

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran report(const std::string& base, const std::string& config) {
  std::ostringstream out;
  std::ostringstream err;
  PosixFiles files;
  int status = run_report({base, config}, out, err, files, false);
  return {status, out.str(), err.str()};
}

// Index position p names record (p - 1) * 7919 mod 65535 + 1: every record
// once, spread all over the database file.
std::uint16_t record_at(int position) {
  return static_cast<std::uint16_t>(static_cast<long>(position - 1) * 7919 % MOST_RECORDS + 1);
}
std::string name_of(int record) { return "n" + std::to_string(record); }
std::string city_of(int record) { return record % 3 == 0 ? "Trondheim" : "Oslo"; }
bool tagged(int position) { return position % 7 != 0; }

// What the sheet below makes of the tagged records, worked out apart from
// the program: a blank line and one line per record ("  No. ", the name
// filled and cut to 6, two blanks, the city cut to 5), 60 lines to a page,
// a form feed before the record that would fill the page, and one at the
// end.
std::string model_report() {
  std::string text;
  int lines = 0;
  for (int p = 1; p <= MOST_RECORDS; ++p) {
    if (!tagged(p)) continue;
    const int r = record_at(p);
    lines += 2;
    if (lines >= 60) {
      text += '\f';
      lines = 2;
    }
    std::string name = name_of(r);
    name.resize(6, ' ');
    text += "\n  No. " + name + "  " + city_of(r).substr(0, 5) + "\n";
  }
  return text + "\f";
}

TEST(ReportPastTheTable, TheMostRecordsADatabaseHoldsAgainstAModel) {
  test::TempDir dir;
  const std::string base = dir.file("all");
  test::DatabaseSpec spec{.fields = {"n", "city"}};
  for (int r = 1; r <= MOST_RECORDS; ++r) spec.records.push_back({name_of(r), city_of(r)});
  for (int p = 1; p <= MOST_RECORDS; ++p) spec.index.push_back(record_at(p));
  test::write_database(base, spec);
  std::vector<int> positions;
  for (int p = 1; p <= MOST_RECORDS; ++p) {
    if (tagged(p)) positions.push_back(p);
  }
  write_file(base + ".tg", test::extended_tag_bytes(positions, read_file(base + ".x")));
  write_file(base + ".rs", sheet_block("*default*", {2, 72, 1, 60, 0},
                                       {{0, 0, 0, 3, 0, "No."}, {4, 0, 1, 6, 24, "n"}, {12, 0, 1, 5, 16, "city"}}));
  write_file(dir.file("all.cfg"), "rg-add-cr = 0\n");

  Ran r = report(base, dir.file("all.cfg"));
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string written = read_file(base + ".rpt");
  const std::string expected = model_report();
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << "the first difference at byte "
                                   << std::mismatch(written.begin(), written.end(), expected.begin()).first -
                                          written.begin();
}

TEST(ReportPastTheTable, AnExtensionNoLongerTheTablesIsIgnoredInOneMessage) {
  test::TempDir dir;
  const std::string base = dir.file("db");
  test::DatabaseSpec spec{.fields = {"n"}};
  for (int r = 1; r <= 600; ++r) spec.records.push_back({name_of(r)});
  test::write_database(base, spec);
  write_file(base + ".rs", sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 6, 0, "n"}}));
  write_file(dir.file("db.cfg"), "rg-add-cr = 0\n");
  const std::string table_and_more = test::extended_tag_bytes({1, 2, 550, 600}, read_file(base + ".x"));

  write_file(base + ".tg", table_and_more);
  Ran used = report(base, dir.file("db.cfg"));
  ASSERT_EQ(used.status, EXIT_DONE) << used.err;
  EXPECT_EQ(used.err, "");
  EXPECT_EQ(read_file(base + ".rpt"), "n1\nn2\nn550\nn600\n\f");

  // Another program writes a table of its own and keeps the rest, unread.
  write_file(base + ".tg", test::tag_bytes({2, 3}) + table_and_more.substr(512));
  Ran ignored = report(base, dir.file("db.cfg"));
  ASSERT_EQ(ignored.status, EXIT_DONE) << ignored.err;
  EXPECT_EQ(ignored.err, "mivo_report: " + base +
                             ".tg: the tags past position 511 are ignored: the tag file or the index has been changed "
                             "by another program since they were written; the report has the tagged records of "
                             "positions 1 to 511\n");
  EXPECT_EQ(read_file(base + ".rpt"), "n2\nn3\n\f");
}

}  // namespace
}  // namespace mivo::report_tool
