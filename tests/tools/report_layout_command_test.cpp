// Tests for mivo_report with sheets that have a layout file: which sheets --list marks, and what it tells of
// the layout file, of a sheet it cannot print and of numbers that did not fit.
#include <gtest/gtest.h>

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

// Each sheet prints the name and the balance on line 1; "Titled" has a
// title on line 0.
const std::string TITLED =
    sheet_block("Titled", {0, 40, 0, 60, 0},
                {{0, 0, 0, 5, 24, "Names"}, {0, 1, 1, 6, 24, "name"}, {6, 1, 1, 4, 24, "balance"}});
const std::string FORMATTED = sheet_block("Formatted", {0, 40, 0, 60, 0},
                                          {{0, 1, 1, 6, 24, "name"}, {6, 1, 1, 4, 24, "balance"}});
const std::string PLAIN = sheet_block("Plain", {0, 40, 0, 60, 0}, {{0, 0, 1, 6, 24, "name"}});

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The records are chosen for the 4-cell balance: "12.5" fills it exactly and "12345" is one
// character too long. The layout gives Titled a report header and Formatted a number format, and
// says nothing of Plain.
struct World {
  World() {
    test::write_database(base, {.fields = {"name", "balance"}, .records = {{"Hansen", "12.5"}, {"Lie", "12345"}}});
    write_file(config, "rg-add-cr = 0\n");
    write_file(sheets, TITLED + FORMATTED + PLAIN);
    write_file(layout, "sheet Titled\nline 1 report-header\n"
                       "sheet Formatted\nfield 2 7 right decimals 1\n");
  }
  Outcome run(std::vector<std::string> options) {
    options.push_back(base);
    options.push_back(config);
    std::ostringstream out;
    std::ostringstream err;
    int status = run_report(options, out, err, posix, false);
    return {status, out.str(), err.str()};
  }

  test::TempDir dir;
  std::string base = dir.file("db");
  std::string config = dir.file("db.cfg");
  std::string sheets = dir.file("db.rs");
  std::string layout = dir.file("db.rs.layout");
  PosixFiles posix;
};

TEST(ReportLayoutCommandTest, ListMarksTheSheetsPrintedAsDocumentsOfSections) {
  World w;
  Outcome r = w.run({"--list"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  // Titled is marked because a layout line makes part of it a report header. A field format alone
  // does not make Formatted such a sheet.
  EXPECT_EQ(r.out, "Titled\tsections\nFormatted\nPlain\n");
  EXPECT_EQ(r.err, "");
}

TEST(ReportLayoutCommandTest, TheSheetPrintsByItsLayoutAndNumbersThatDoNotFitAreTold) {
  World w;
  Outcome r = w.run({"--sheet", "Titled"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  // The report header stands once, not before each record. Titled has no field format, so "12345"
  // is cut to its first 4 characters.
  EXPECT_EQ(read_file(w.base + ".rpt"), "Names\nHansen12.5\nLie   1234\n\f");
  r = w.run({"--sheet", "Formatted", "--output", "-"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  // With one decimal 12345 becomes "12345.0", 7 characters for 4 cells, so the field is filled
  // with # instead of showing part of a number; 12.5 still fits.
  EXPECT_EQ(r.out, "Hansen12.5\nLie   ####\n\f");
  EXPECT_EQ(r.err, "mivo_report: standard output: 1 number did not fit its field: shown as #\n");
}

TEST(ReportLayoutCommandTest, WhatTheLayoutFileSaysIsToldWithItsFileAndLine) {
  World w;
  write_file(w.layout, "sheet Titled\nline 1 report-header\nfield 9 9 right\nline 99 body\n");
  Outcome r = w.run({"--sheet", "Titled"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "mivo_report: " + w.layout + ":3: sheet \"Titled\": no field starts there\n" +
                       "mivo_report: " + w.layout +
                       ":4: sheet \"Titled\": lines are 1 to 60, as the status line counts them\n");
  EXPECT_EQ(read_file(w.base + ".rpt"), "Names\nHansen12.5\nLie   1234\n\f");

  // A check that does not match the sheet drops the sheet's whole section, the report header with
  // it; "Names" therefore comes before each record below.
  write_file(w.layout, "sheet Titled\ncheck 0123456789abcdef\nline 1 report-header\n");
  r = w.run({"--sheet", "Titled"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "mivo_report: " + w.layout +
                       ": sheet \"Titled\": Layout in .rs.layout is for another version of this sheet: not used\n");
  EXPECT_EQ(read_file(w.base + ".rpt"), "Names\nHansen12.5\nNames\nLie   1234\n\f");
}

TEST(ReportLayoutCommandTest, ASheetThatCannotBePrintedIsRefusedAndNothingIsWritten) {
  World w;
  write_file(w.layout, "sheet Titled\nline 1 page-header\nline 2 page-footer\n");
  Outcome r = w.run({"--sheet", "Titled", "--output", "-"});
  // Lines 1 and 2 on pages of 60 lines leave room; on pages of 2 they do not.
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  // The fourth number in the braces is the page length, now 2. One header line and one footer line
  // take both, so 2 - 1 - 1 = 0 lines are left for records.
  write_file(w.sheets, sheet_block("Titled", {0, 40, 0, 2, 0},
                                   {{0, 0, 0, 5, 24, "Names"}, {0, 1, 1, 6, 24, "name"}}));
  r = w.run({"--sheet", "Titled", "--output", "-"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "mivo_report: " + w.sheets + ": sheet \"Titled\": Page header and footer leave no room on a page\n");
  EXPECT_FALSE(test::file_exists(w.base + ".rpt"));
}

TEST(ReportLayoutCommandTest, LabelsPrintSideBySideAndALabelWiderThanItsStepIsRefused) {
  World w;
  // "Plain" two across, 8 columns apart: the name's 6 cells fit.
  write_file(w.layout, "sheet Plain\nacross 2\nstep 8\ncopies 2\n");
  Outcome r = w.run({"--sheet", "Plain", "--output", "-"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  // Two copies of a record stand side by side: "Hansen" and 2 blanks make the step of 8, and "Lie"
  // needs 5 blanks.
  EXPECT_EQ(r.out, "Hansen  Hansen\nLie     Lie   \n\f");
  EXPECT_EQ(r.err, "");

  write_file(w.layout, "sheet Plain\nacross 2\nstep 5\n");
  // An older report is put there to show that the refusal comes before the report file is touched.
  // The step of 5 is less than the label's 6 cells.
  write_file(w.base + ".rpt", "the last report\n");
  r = w.run({"--sheet", "Plain"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "mivo_report: " + w.sheets +
                       ": sheet \"Plain\": A label is wider than the step from one label to the next\n");
  EXPECT_EQ(read_file(w.base + ".rpt"), "the last report\n");
}

}  // namespace
}  // namespace mivo::report_tool
