// The demo of examples/demo: its database made from the CSV file by
// mivo_mkdb, its configuration, its sheets loaded through the menu, and the
// reports they print.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "csv/csv_reader.h"
#include "mkdb/mkdb_command.h"
#include "report/report_command.h"
#include "select/select_command.h"
#include "support/demo_reports.h"
#include "support/memory_terminal.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;

// The build must define MIVO_DEMO_DIR as a string literal. The tests only read from this folder:
// each Demo copies or builds what it needs in its own TempDir.
const std::string DEMO_DIR = MIVO_DEMO_DIR;

// The demo folder as scripts/run-demo makes it, run in process.
struct Demo {
  // The members are ready before this body runs, so base and dir can be used here although they
  // are declared further down.
  Demo() {
    std::ostringstream out;
    std::ostringstream err;
    PosixFiles files;
    // A constructor cannot use the ASSERT macros, so a failed build of the database is reported
    // with its error text and the test goes on.
    int status = mkdb::run_mkdb({DEMO_DIR + "/customers.csv", base}, out, err, files, false);
    EXPECT_EQ(status, mkdb::EXIT_DONE) << err.str();
    // copy_file throws when the source is missing or the target exists, which ends the test. The
    // sheets and their layout take the database's base name, while the configuration keeps its own
    // and is passed to the App by path.
    std::filesystem::copy_file(DEMO_DIR + "/demo.rs", base + ".rs");
    std::filesystem::copy_file(DEMO_DIR + "/demo.rs.layout", base + ".rs.layout");
    std::filesystem::copy_file(DEMO_DIR + "/mivo.cfg", dir.file("mivo.cfg"));
  }
  // The whole key sequence is queued before the App starts, so it must end by leaving the program,
  // as "<Esc>q" does. The terminal belongs to Demo and outlives the App, which lets a test read
  // the snapshots after the run.
  int run(const std::string& keys) {
    term.push_keys(keys);
    App app(term, platform);
    return app.run({base, dir.file("mivo.cfg")});
  }

  // dir must stay declared before base: members are initialised in this order, and base is made
  // from dir.file().
  TempDir dir;
  std::string base = dir.file("demo");
  MemoryTerminal term;
  test::FakePlatform platform;
};

// The customers of the CSV file, by field name.
struct Customer {
  std::string name, first, street, city, phone, balance;
};
// Expected reports are built from the same CSV file the database is made from, in file order, so
// the tests compare two paths from one source.
std::vector<Customer> customers() {
  CsvTable t = parse_csv(read_file(DEMO_DIR + "/customers.csv"));
  EXPECT_EQ(t.rows.front(), (CsvRow{"name", "first name", "street", "city", "phone", "balance"}));
  std::vector<Customer> out;
  // Row 0 holds the column heads and is skipped. Each later row needs at least six cells, because
  // they are taken by index, and the order must match the members of Customer.
  for (std::size_t r = 1; r < t.rows.size(); ++r) {
    const CsvRow& v = t.rows[r];
    out.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
  }
  return out;
}

// Fits text to an exact width as a report column does. padded("Abernethy", 13) adds four spaces; a
// text of ten bytes at width 8 loses its last two. Width counts bytes, not characters.
std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

// Keys that load the sheet at this position of the list.
std::string load(int position) {
  // Position counts from 0, so load(2) gives "<Esc>l<Down><Down><Enter>" and load(0) presses no
  // arrow. This relies on the list opening at its first entry, whichever sheet was loaded before.
  std::string keys = "<Esc>l";
  for (int i = 0; i < position; ++i) keys += "<Down>";
  return keys + "<Enter>";
}

TEST(DemoTest, TheCsvFileHoldsFortyCustomers) {
  std::vector<Customer> all = customers();
  // Stops the test on a wrong count, so the indexes below stay in range. The page breaks and
  // totals expected further down also depend on these forty rows.
  ASSERT_EQ(all.size(), 40u);
  // A street with a comma and one with quotes show the quoting at work.
  EXPECT_EQ(all[1].street, "3 Mill Lane, Flat 2");
  EXPECT_EQ(all[5].street, "The \"Old Forge\", Lower Green");
}

TEST(DemoTest, StartsOnTheAddressLabelsAndLoadsEachSheetFromTheMenu) {
  Demo d;
  // The first snapshot is taken before any sheet is loaded, so it shows the one the program starts
  // with. The last load goes back to that sheet.
  ASSERT_EQ(d.run("<Snap>" + load(1) + "<Snap>" + load(2) + "<Snap>" + load(0) + "<Snap><Esc>q"), 0);
  ASSERT_EQ(d.term.snapshot_count(), 4u);
  const ScreenGrid& labels = d.term.snapshot(0);
  // Rows 1 to 4 are both included, hence four lines. The editor shows field names in place of
  // customer data.
  EXPECT_EQ(labels.text({1, 4, 0, 40}), "       *default*                         |\n"
                                        "  first name   name                      |\n"
                                        "  street                                 |\n"
                                        "  city                                   |\n");
  const ScreenGrid& phones = d.term.snapshot(1);
  EXPECT_EQ(phones.text({1, 3, 0, 79}),
            "       Phone list                                                               |\n"
            "  name          first name  Tel. phone     city          balance                |\n"
            "                                                                                |\n");
  const ScreenGrid& letter = d.term.snapshot(2);
  // Here each field takes its full width, leaving a gap before the comma after "name". The printed
  // letter closes that gap, as the balance letter test expects.
  EXPECT_EQ(letter.text({1, 16, 0, 73}),
            "           Balance letter                                                 |\n"
            "                                              Mivo Demo Supplies          |\n"
            "                                              1 Sample Street             |\n"
            "                                              Elmbridge                   |\n"
            "                                                                          |\n"
            "      first name   name                                                   |\n"
            "      street                                                              |\n"
            "      city                                                                |\n"
            "                                                                          |\n"
            "                                                                          |\n"
            "      Dear first name   name                ,                             |\n"
            "                                                                          |\n"
            "      Our books show a balance of balance    on your account.             |\n"
            "      We have your telephone number as phone   .                          |\n"
            "      If anything here is not right, please write to us.                  |\n"
            "                                                                          |\n");
  EXPECT_EQ(d.term.snapshot(3).text({1, 2, 0, 40}), labels.text({1, 2, 0, 40}));
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(test::message_on(d.term.snapshot(i)), "") << i;
}

TEST(DemoTest, AddressLabelsJoinTheNamesAndBreakPagesEveryFourteenLabels) {
  Demo d;
  ASSERT_EQ(d.run("<Esc>pf<Esc>q"), 0);
  std::string expected;
  int n = 0;
  for (const Customer& c : customers()) {
    ++n;
    // A label is four lines with its blank line; the fifteenth on a page
    // would reach line 60, so it opens the next page.
    if (n == 15 || n == 29) expected += "\f";
    // The blank line comes first in each label, and one space joins the names whatever the field
    // widths. Forty labels fill pages of 14, 14 and 12.
    expected += "\n  " + c.first + " " + c.name + "\n  " + c.street + "\n  " + c.city + "\n";
  }
  // The last page is closed by a form feed too, so three pages give three of them.
  expected += "\f";
  EXPECT_EQ(read_file(d.base + ".rpt"), expected);
}

TEST(DemoTest, ThePhoneListIsATableOfOneLinePerCustomer) {
  Demo d;
  ASSERT_EQ(d.run(load(1) + "<Esc>pf<Esc>q"), 0);
  std::string expected;
  for (const Customer& c : customers()) {
    expected += "  " + padded(c.name, 13) + " " + padded(c.first, 10) + "  Tel. " + padded(c.phone, 8) + "  " +
                padded(c.city, 12) + "  " + padded(c.balance, 8) + "\n";
  }
  // Forty single lines fit on one page, so the only form feed stands at the end.
  expected += "\f";
  std::string report = read_file(d.base + ".rpt");
  EXPECT_EQ(report, expected);
  // A literal line checks the layout without going through padded(). One line is 65 characters and
  // a line end, so 68 also takes in the indent of the second line.
  EXPECT_EQ(report.substr(0, 68), "  Abernethy     Clara       Tel. 555-0101  Elmbridge     1250.00 \n  ");
}

TEST(DemoTest, TheBalanceLetterGivesEachCustomerAPage) {
  Demo d;
  ASSERT_EQ(d.run(load(2) + "<Esc>pf<Esc>q"), 0);
  const std::string margin(6, ' ');
  const std::string head(40, ' ');
  std::string expected;
  for (const Customer& c : customers()) {
    // Lines without text still carry the six spaces of the margin, so they are not empty in the
    // file. The sender's lines start after 6 + 40 = 46 spaces.
    expected += margin + head + "Mivo Demo Supplies\n" + margin + head + "1 Sample Street\n" + margin + head +
                "Elmbridge\n" + margin + "\n" + margin + c.first + " " + c.name + "\n" + margin + c.street + "\n" +
                margin + c.city + "\n" + margin + "\n" + margin + "\n" + margin + "Dear " + c.first + " " + c.name +
                ",\n" + margin + "\n" + margin + "Our books show a balance of " + c.balance + " on your account.\n" +
                margin + "We have your telephone number as " + c.phone + ".\n" + margin +
                "If anything here is not right, please write to us.\n" + margin + "\n" + margin +
                "Yours sincerely,\n" + margin + "\n" + margin + "\n" + margin + "Accounts Department\n";
    for (int line = 19; line < 24; ++line) expected += margin + "\n";
    expected += "\f";
  }
  EXPECT_EQ(read_file(d.base + ".rpt"), expected);
}

// The balance list, the fourth sheet, of the customers by city and name:
// the title once, the column heads and "Page n of N" on every page of 30
// lines, a count and a subtotal after each city, the total at the end. Print
// report and mivo_report write the same bytes.
TEST(DemoTest, TheBalanceListGroupsTheCustomersByCityWithSubtotalsAndATotal) {
  Demo d;
  PosixFiles files;
  std::ostringstream out, err;
  // The sort must be done before the program runs, so that the customers of one city stand
  // together when the sheet groups them.
  ASSERT_EQ(select::run_select({"--sort", "city", "--sort", "name", d.base}, out, err, files, false),
            select::EXIT_DONE)
      << err.str();
  ASSERT_EQ(d.run(load(3) + "<Snap><Esc>pf<Esc>q"), 0);
  EXPECT_EQ(test::message_on(d.term.snapshot(0)), "");
  const std::string report = read_file(d.base + ".rpt");
  // The form feed counts as part of the first page. Without one, npos + 1 wraps to 0 and the
  // comparison below gets an empty page.
  const std::size_t first_page = report.find('\f') + 1;
  EXPECT_EQ(report.substr(0, first_page), test::BALANCE_LIST_FIRST_PAGE);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\f'), 3);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 90);  // three pages of 30 lines
  // These are spot checks for three subtotals, the grand total and the last page's foot. They
  // prove that each text occurs, not where.
  for (const char* total : {"      8 customers                     4,455.15\n",
                            "      8 customers                     1,961.76\n",
                            "      8 customers                     3,295.54\n",
                            "  --------------------------------------------\n"
                            "     40 customers in all             19,664.40\n",
                            "                                Page 3 of 3\n\f"}) {
    EXPECT_NE(report.find(total), std::string::npos) << total;
  }

  std::ostringstream listed;
  ASSERT_EQ(report_tool::run_report({"--list", d.base, d.dir.file("mivo.cfg")}, listed, err, files, false), 0);
  // The listing keeps the order that load() counts in: "Balance list" is the fourth entry,
  // position 3.
  EXPECT_EQ(listed.str(), "*default*\nPhone list\nBalance letter\nBalance list\tsections\n");
  std::ostringstream printed;
  ASSERT_EQ(report_tool::run_report({"--sheet", "Balance list", "--output", "-", d.base, d.dir.file("mivo.cfg")},
                                    printed, err, files, false),
            0)
      << err.str();
  EXPECT_EQ(printed.str(), report);
  // The selection, the listing and the printing share err, so this covers all three.
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace mivo
