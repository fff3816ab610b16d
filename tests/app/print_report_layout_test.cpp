// Tests for Print report with a sheet of sections and formats, through the whole program: what the message line
// says of a report whose numbers did not all fit, and of a sheet that cannot be printed; labels side by side.
#include <gtest/gtest.h>

#include "support/program.h"

namespace mivo {
namespace {

using test::message_on;
using test::Program;
using test::sheet_block;
using test::write_file;

// A database of amounts; the default sheet prints each in four columns,
// right-aligned with two decimals.
void amounts(Program& p) {
  test::write_database(p.base, {.fields = {"name", "city", "amount"},
                                .records = {{"a", "x", "1.5"}, {"b", "x", "12345"}, {"c", "x", "-2"}}});
  p.write_sheets(sheet_block("*default*", {0, 40, 0, 60, 0}, {{0, 0, 1, 4, 24, "amount"}}));
  write_file(p.base + ".rs.layout", "sheet *default*\nfield 1 1 right decimals 2\n");
}

TEST(PrintReportLayoutTest, TheMessageLineSaysHowManyNumbersDidNotFit) {
  Program p;
  amounts(p);
  // Wider than four cells: 1.50 fits, 12345.00 and -2.00 do not.
  ASSERT_EQ(p.run("<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "2 numbers did not fit their fields: shown as #");
  EXPECT_NE(p.term.snapshot(0).text({0, 24, 0, 79}).find("Report complete. And now?"), std::string::npos);
  EXPECT_EQ(test::read_file(p.base + ".rpt"), "1.50\r\n####\r\n####\r\n\f");
}

TEST(PrintReportLayoutTest, ASheetThatCannotBePrintedIsRefusedWithItsReason) {
  Program p;
  amounts(p);
  p.write_sheets(sheet_block("*default*", {0, 40, 0, 2, 0}, {{0, 0, 0, 1, 24, "H"}, {0, 1, 0, 1, 24, "F"}}));
  write_file(p.base + ".rs.layout", "sheet *default*\nline 1 page-header\nline 2 page-footer\n");
  ASSERT_EQ(p.run("<Esc>p<Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Page header and footer leave no room on a page");
  EXPECT_EQ(p.term.snapshot(0).text({0, 24, 0, 79}).find("Report complete. And now?"), std::string::npos);
  EXPECT_FALSE(test::file_exists(p.base + ".rpt"));
}

TEST(PrintReportLayoutTest, LabelsWiderThanTheirStepAreRefusedAndWithRoomPrintSideBySide) {
  Program p;
  amounts(p);
  p.write_sheets(sheet_block("*default*", {0, 40, 0, 60, 0}, {{0, 0, 1, 4, 24, "name"}, {0, 1, 1, 6, 24, "amount"}}));
  write_file(p.base + ".rs.layout", "sheet *default*\nacross 3\nstep 5\n");
  ASSERT_EQ(p.run("<Esc>p<Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "A label is wider than the step from one label to the next");
  EXPECT_EQ(p.term.snapshot(0).text({0, 24, 0, 79}).find("Report complete. And now?"), std::string::npos);
  EXPECT_FALSE(test::file_exists(p.base + ".rpt"));

  write_file(p.base + ".rs.layout", "sheet *default*\nacross 3\nstep 7\n");
  ASSERT_EQ(p.run("<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_NE(p.term.snapshot(1).text({0, 24, 0, 79}).find("Report complete. And now?"), std::string::npos);
  EXPECT_EQ(test::read_file(p.base + ".rpt"), "a      b      c   \r\n1.5    12345  -2    \r\n\f");
}

}  // namespace
}  // namespace mivo
