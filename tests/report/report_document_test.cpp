// Tests for reports as documents: number formats, groups, pages with headers and footers, and computed values,
// each against the bytes of the report file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/report_doc.h"
#include "report/report_run.h"
#include "store/sheet_format.h"
#include "store/sheet_store.h"

namespace mivo {
namespace {

using test::read_file;
using namespace test::report_doc;

TEST(ReportFormatsTest, AValueIsShownByItsFieldsFormat) {
  const int AS_WRITTEN = NumberFormat::AS_WRITTEN;
  struct Case {
    const char* what;
    NumberFormat format;
    int length;
    int flags;
    const char* value;
    const char* line;  // the field, then "|" at the next column
    int too_long;
  };
  const Case cases[] = {
      {"two decimals, right", format(Align::right, 2), 8, BOTH, "3.14159", "    3.14|", 0},
      {"rounding at .5 goes up", format(Align::right, 1), 5, BOTH, "2.25", "  2.3|", 0},
      {"and away from zero below it", format(Align::right, 1), 5, BOTH, "-2.25", " -2.3|", 0},
      {"a whole number at .5", format(Align::right, 0), 4, BOTH, "0.5", "   1|", 0},
      {"thousands and a negative", format(Align::right, 2, ","), 14, BOTH, "-1234567.891", " -1,234,567.89|", 0},
      {"dots between thousands, a comma before decimals", format(Align::right, 2, ".", ","), 12, BOTH, "1234567.5",
       "1.234.567,50|", 0},
      {"blanks between thousands", format(Align::right, 2, " "), 12, BOTH, "1234567.5", "1 234 567.50|", 0},
      {"decimals as written", format(Align::right, AS_WRITTEN, ","), 9, BOTH, "1250.00", " 1,250.00|", 0},
      {"not a number: as it is, aligned", format(Align::right, 2), 6, BOTH, "n/a", "   n/a|", 0},
      {"a comma is no decimal point", format(Align::right, 2), 6, BOTH, "12,5", "  12,5|", 0},
      {"too long: # in every cell", format(Align::right, 0), 5, BOTH, "123456", "#####|", 1},
      {"too long without trim too", format(Align::left, AS_WRITTEN, ","), 5, FLAG_FILL, "1234567.5", "#####|", 1},
      {"exactly as long fits", format(Align::right, 2), 7, BOTH, "1234.5", "1234.50|", 0},
      {"blank when zero", format(Align::right, 2, "", ".", true), 6, BOTH, "0.00", "      |", 0},
      {"blank when it shows as zero", format(Align::right, 2, "", ".", true), 6, BOTH, "-0.004", "      |", 0},
      {"not blank when it does not", format(Align::right, 2, "", ".", true), 6, BOTH, "0.005", "  0.01|", 0},
      {"left, filled", format(Align::left, 0), 6, BOTH, "12", "12    |", 0},
      {"left, not filled: the line moves up", format(Align::left, 0), 6, FLAG_TRIM, "12", "12|", 0},
      {"centre: the odd blank after it", format(Align::centre, 0), 7, BOTH, "12", "  12   |", 0},
      {"centre, not filled", format(Align::centre, 0), 7, FLAG_TRIM, "12", "  12|", 0},
      {"a text too long is cut by trim", format(Align::right, 0), 4, BOTH, "Oslo Fjord", "Oslo|", 0},
      {"and runs on without it", format(Align::right, 0), 4, FLAG_FILL, "Oslo Fjord", "Oslo Fjord|", 0},
      {"wide characters count two cells", format(Align::right, 0), 6, BOTH, "\u6771\u4eac", "  \u6771\u4eac|", 0},
      {"no format: a long number is cut, as ever", NumberFormat{}, 5, BOTH, "1234567", "12345|", 0},
  };
  for (const Case& c : cases) {
    Doc d({{c.value}}, {"value"});
    SheetField* f = d.db(0, 0, "value", c.length, c.flags);
    f->format.number = c.format;
    d.lit(c.length, 0, "|");
    ASSERT_EQ(d.run(), Failure::none) << c.what;
    EXPECT_EQ(d.report(), std::string(c.line) + "\n\f") << c.what;
    EXPECT_EQ(d.generator.values_too_long(), c.too_long) << c.what;
    EXPECT_EQ(d.last.message(), too_long_message(c.too_long)) << c.what;
  }
}

TEST(ReportFormatsTest, TheMessageSaysHowManyNumbersDidNotFit) {
  EXPECT_EQ(too_long_message(0), "");
  EXPECT_EQ(too_long_message(1), "1 number did not fit its field: shown as #");
  EXPECT_EQ(too_long_message(3), "3 numbers did not fit their fields: shown as #");
}

// The groups' sheet: the city heads its group, each customer a line, and
// the group's count and sum of balances at its foot.
void group_by_city(Doc& d) {
  d.sheet.layout.group_keys[0] = "city";
  d.db(0, 0, "city", 10);
  d.lit(0, 1, "-");
  d.db(1, 1, "name", 10);
  d.value(0, 2, 3, Computed::count, Scope::group, 1)->format.number.align = Align::right;
  d.value(4, 2, 6, Computed::sum, Scope::group, 1, "balance")->format.number.align = Align::right;
  d.lines(0, 0, gh(1));
  d.lines(2, 2, gf(1));
}

TEST(ReportGroupsTest, AGroupIsARunOfRecordsWithTheSameKey) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;
    std::string report;
  };
  const Case cases[] = {
      {"one group",
       {{"Ann", "Oslo", "10"}, {"Bob", "Oslo", "2.5"}},
       "Oslo\n-Ann\n-Bob\n  2   12.5\n\f"},
      {"every record its own group, the first and the last too",
       {{"Ann", "Oslo", "1"}, {"Bob", "Rome", "2"}, {"Cy", "Kiev", "-3"}},
       "Oslo\n-Ann\n  1      1\nRome\n-Bob\n  1      2\nKiev\n-Cy\n  1     -3\n\f"},
      {"an empty key is a key like another",
       {{"Ann", "", "1"}, {"Bob", "", "2"}, {"Cy", "Oslo", "3"}, {"Di", "", "4"}},
       "\n-Ann\n-Bob\n  2      3\nOslo\n-Cy\n  1      3\n\n-Di\n  1      4\n\f"},
      {"a group that comes back later is a new one",
       {{"Ann", "Oslo", "1"}, {"Bob", "Rome", "1"}, {"Cy", "Oslo", "1"}},
       "Oslo\n-Ann\n  1      1\nRome\n-Bob\n  1      1\nOslo\n-Cy\n  1      1\n\f"},
      {"values that are not numbers are left out of the sum, exactly",
       {{"Ann", "Oslo", "0.10"}, {"Bob", "Oslo", "n/a"}, {"Cy", "Oslo", "0.20"}},
       "Oslo\n-Ann\n-Bob\n-Cy\n  3   0.30\n\f"},
      {"no records: nothing at all", {}, ""},
  };
  for (const Case& c : cases) {
    Doc d(c.rows);
    group_by_city(d);
    ASSERT_EQ(d.run(), Failure::none) << c.what << ": " << d.last.message();
    EXPECT_EQ(d.report(), c.report) << c.what;
  }
}

TEST(ReportGroupsTest, AnOuterGroupsChangeStartsEveryInnerOne) {
  Doc d({{"x", "1", "p", "r1"}, {"x", "1", "p", "r2"}, {"x", "2", "p", "r3"}, {"y", "2", "p", "r4"}},
        {"a", "b", "c", "n"});
  const char* keys[] = {"a", "b", "c"};
  for (int level = 1; level <= 3; ++level) {
    d.sheet.layout.group_keys[static_cast<std::size_t>(level - 1)] = keys[level - 1];
    const int header = level - 1;
    const int footer = 7 - level;
    d.lit(0, header, ("<" + std::to_string(level)).c_str());
    d.db(3, header, keys[level - 1], 2);
    d.lit(0, footer, (">" + std::to_string(level)).c_str());
    d.value(3, footer, 2, Computed::count, Scope::group, level);
    d.lines(header, header, gh(level));
    d.lines(footer, footer, gf(level));
  }
  d.db(0, 3, "n", 2);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            "<1 x\n<2 1\n<3 p\nr1\nr2\n"
            ">3 2\n>2 2\n<2 2\n<3 p\nr3\n"
            ">3 1\n>2 1\n>1 3\n<1 y\n<2 2\n<3 p\nr4\n"
            ">3 1\n>2 1\n>1 1\n\f");
}

struct PageCase {
  const char* what;
  int page_size;
  int repeat_records;
  int records;
  std::string report;
};

// A page header "H", one body line per record, and the page number in the
// page footer.
std::vector<std::vector<std::string>> numbered_rows(int n) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= n; ++i) rows.push_back({"r" + std::to_string(i), "", ""});
  return rows;
}
void number_pages(Doc& d, const PageCase& c) {
  d.sheet.settings.page_size = static_cast<std::int16_t>(c.page_size);
  d.sheet.settings.repeat_records = static_cast<std::int16_t>(c.repeat_records);
  d.lit(0, 0, "H");
  d.db(0, 1, "name", 3);
  d.value(0, 2, 1, Computed::page);
  d.lines(0, 0, PH);
  d.lines(2, 2, PF);
}

TEST(ReportPagesTest, EveryPageHasItsHeaderAndItsFooterAtThePageSize) {
  const PageCase cases[] = {
      {"pages filled exactly: no page more", 5, 0, 6, "H\nr1\nr2\nr3\n1\n\fH\nr4\nr5\nr6\n2\n\f"},
      {"a short last page is filled up to its footer", 5, 0, 4, "H\nr1\nr2\nr3\n1\n\fH\nr4\n\n\n2\n\f"},
      {"repeat records No: a page each", 4, 1, 2, "H\nr1\n\n1\n\fH\nr2\n\n2\n\f"},
      {"no records: no page", 5, 0, 0, ""},
  };
  for (const PageCase& c : cases) {
    Doc d(numbered_rows(c.records));
    number_pages(d, c);
    ASSERT_EQ(d.run(), Failure::none) << c.what << ": " << d.last.message();
    EXPECT_EQ(d.report(), c.report) << c.what;
  }
}

TEST(ReportPagesTest, ASectionThatWouldSplitBeginsTheNextPage) {
  // Two lines of group footer where one is left: they go over, with the
  // page filled up to its footer.
  Doc d({{"r1", "x", ""}, {"r2", "x", ""}, {"r3", "x", ""}, {"r4", "y", ""}});
  d.sheet.settings.page_size = 6;
  d.sheet.layout.group_keys[0] = "city";
  d.lit(0, 0, "H");
  d.db(0, 1, "name", 3);
  d.lit(0, 2, "--");
  d.value(0, 3, 2, Computed::count, Scope::group, 1);
  d.lit(0, 4, "F");
  d.lines(0, 0, PH);
  d.lines(2, 3, gf(1));
  d.lines(4, 4, PF);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "H\nr1\nr2\nr3\n\nF\n\f"
                        "H\n--\n3\nr4\n\nF\n\f"
                        "H\n--\n1\n\n\nF\n\f");
}

TEST(ReportPagesTest, GroupHeadersGoWithTheFirstRecordOfTheirGroup) {
  Doc d({{"r1", "x", ""}, {"r2", "x", ""}, {"r3", "x", ""}, {"r4", "y", ""}});
  d.sheet.settings.page_size = 5;
  d.sheet.layout.group_keys[0] = "city";
  d.db(0, 0, "city", 3);
  d.db(0, 1, "name", 3);
  d.lines(0, 0, gh(1));
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "x\nr1\nr2\nr3\n\fy\nr4\n\f");
}

TEST(ReportPagesTest, ASectionTallerThanAPageRunsOnOverTheBreak) {
  Doc d({{"r1", "", ""}});
  d.sheet.settings.page_size = 4;
  d.lit(0, 0, "H");
  for (int line = 1; line <= 5; ++line) d.lit(0, line, std::string(1, static_cast<char>('a' + line - 1)).c_str());
  d.lines(0, 0, PH);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "H\na\nb\nc\n\fH\nd\ne\n\f");
}

TEST(ReportPagesTest, TheReportHeaderComesOnceBeforeThePageHeaderAndTheFooterAtTheEnd) {
  std::vector<std::vector<std::string>> rows = {{"r1", "", ""}, {"r2", "", ""}, {"r3", "", ""}};
  Doc d(rows);
  d.sheet.settings.page_size = 4;
  d.lit(0, 0, "Title");
  d.lit(0, 1, "H");
  d.db(0, 2, "name", 3);
  d.lit(0, 3, "End");
  d.lines(0, 0, RH);
  d.lines(1, 1, PH);
  d.lines(3, 3, RF);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "Title\nH\nr1\nr2\n\fH\nr3\nEnd\n\f");

  // With no record, the report header and footer still make a page.
  Doc empty({});
  empty.sheet.settings.page_size = 3;
  empty.lit(0, 0, "Title");
  empty.lit(0, 1, "F");
  empty.lines(0, 0, RH);
  empty.lines(1, 1, PF);
  ASSERT_EQ(empty.run(), Failure::none);
  EXPECT_EQ(empty.report(), "Title\n\nF\n\f");
}

TEST(ReportPagesTest, APageHeaderAndFooterThatLeaveNoRoomAreRefusedAndNothingIsWritten) {
  Doc d({{"r1", "", ""}});
  d.sheet.settings.page_size = 3;
  d.lit(0, 0, "H1");
  d.lit(0, 1, "H2");
  d.lit(0, 2, "F");
  d.db(0, 3, "name", 2);
  d.lines(0, 1, PH);
  d.lines(2, 2, PF);
  test::write_file(d.base + ".rpt", "the last report\n");
  EXPECT_EQ(d.run(), Failure::refused);
  EXPECT_EQ(d.last.message(), "Page header and footer leave no room on a page");
  EXPECT_EQ(d.report(), "the last report\n");
  // One line more on the page leaves one for the record.
  d.sheet.settings.page_size = 4;
  ASSERT_EQ(d.run(), Failure::none);
  EXPECT_EQ(d.report(), "H1\nH2\nr1\nF\n\f");
}

TEST(ReportComputedTest, CountsAndSumsByGroupPageAndReportAndThePageCount) {
  Doc d({{"a", "x", "1"}, {"b", "x", "2.5"}, {"c", "y", "-0.25"}, {"d", "y", "10"}});
  d.sheet.settings.page_size = 6;
  d.sheet.layout.group_keys[0] = "city";
  const NumberFormat money = format(Align::right, 2, ",");
  // Page header: "Page n of N".
  d.lit(0, 0, "Page");
  d.value(5, 0, 1, Computed::page);
  d.lit(7, 0, "of");
  d.value(10, 0, 1, Computed::page_count);
  // Body: the running number in the report and in the group, the name, the balance.
  d.value(0, 1, 2, Computed::record_number, Scope::report, 0, nullptr, BOTH);
  d.value(2, 1, 2, Computed::record_number, Scope::group, 1, nullptr, BOTH);
  d.db(4, 1, "name", 2, BOTH);
  d.db(6, 1, "balance", 6, BOTH)->format.number = money;
  // Group footer: its count and sum.
  d.value(0, 2, 4, Computed::count, Scope::group, 1, nullptr, BOTH);
  d.value(6, 2, 6, Computed::sum, Scope::group, 1, "balance", BOTH)->format.number = money;
  // Page footer and report footer: the same over the page and the report.
  d.value(0, 3, 4, Computed::count, Scope::page, 0, nullptr, BOTH);
  d.value(6, 3, 6, Computed::sum, Scope::page, 0, "balance", BOTH)->format.number = money;
  d.value(0, 4, 4, Computed::count, Scope::report, 0, nullptr, BOTH);
  d.value(6, 4, 6, Computed::sum, Scope::report, 0, "balance", BOTH)->format.number = money;
  d.lines(0, 0, PH);
  d.lines(2, 2, gf(1));
  d.lines(3, 3, PF);
  d.lines(4, 4, RF);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            "Page 1 of 2\n"
            "1 1 a   1.00\n"
            "2 2 b   2.50\n"
            "2       3.50\n"
            "3 1 c  -0.25\n"
            "3       3.25\n\f"
            "Page 2 of 2\n"
            "4 2 d  10.00\n"
            "2       9.75\n"
            "4      13.25\n"
            "\n"
            "1      10.00\n\f");
}

TEST(ReportComputedTest, AveragesMinimaMaximaAndTheDateAndTimeOfTheRun) {
  Doc d({{"a", "", "1"}, {"b", "", "2"}, {"c", "", "oops"}, {"d", "", "2.125"}});
  d.sheet.layout.date_format = "DD.MM.YYYY";
  d.value(0, 0, 10, Computed::date);
  d.value(11, 0, 8, Computed::time);
  d.db(0, 1, "name", 1);
  SheetField* average = d.value(0, 2, 6, Computed::average, Scope::report, 0, "balance", BOTH);
  average->format.number = format(Align::right, 2);
  d.value(7, 2, 6, Computed::minimum, Scope::report, 0, "balance", BOTH)->format.number.align = Align::right;
  d.value(14, 2, 6, Computed::maximum, Scope::report, 0, "balance", BOTH)->format.number.align = Align::right;
  d.lines(0, 0, RH);
  d.lines(2, 2, RF);
  d.sheet.layout.time_format = "hh:mm:ss";
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  // (1 + 2 + 2.125) / 3 = 1.708...; the numbers shown with the most
  // decimals any of them has.
  EXPECT_EQ(d.report(), "30.12.2026 14:05:09\na\nb\nc\nd\n  1.71  1.000  2.125\n\f");
}

TEST(ReportComputedTest, ValuesWithoutAMeaningOrAFieldAreRefusedBeforeAnythingIsWritten) {
  Doc d({{"a", "", "1"}});
  d.lit(0, 0, "x");
  SheetField* sum = d.value(0, 1, 6, Computed::sum, Scope::report, 0, "balance");
  d.lines(1, 1, RH);
  EXPECT_EQ(d.run(), Failure::refused);
  EXPECT_EQ(d.last.message(), "The report's value has no meaning in its header");
  EXPECT_FALSE(test::file_exists(d.base + ".rpt"));
  d.lines(1, 1, RF);
  sum->text = nullptr;  // a field the database lost
  EXPECT_EQ(d.run(), Failure::refused);
  EXPECT_EQ(d.last.message(), "unknown field name in sheet");
  d.sheet.layout.group_keys[0] = "nosuch";
  sum->text = d.catalogue.find_name("balance");
  EXPECT_EQ(d.run(), Failure::refused);
  EXPECT_EQ(d.last.message(), "unknown field name in sheet");
}

TEST(ReportComputedTest, ASheetOfBodyLinesCountsItsPagesAsEver) {
  // Records following each other on pages of 3 lines: a form feed before
  // the third and the fifth record, and one at the end.
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 5; ++i) rows.push_back({"r" + std::to_string(i), "", std::to_string(i)});
  Doc d(rows);
  d.sheet.settings.page_size = 3;
  d.db(0, 0, "name", 2);
  d.value(3, 0, 1, Computed::page);
  d.value(5, 0, 1, Computed::page_count);
  d.value(7, 0, 2, Computed::sum, Scope::page, 0, "balance");
  d.value(10, 0, 2, Computed::record_number);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "r1 1 3 1 1\nr2 1 3 3 2\n\fr3 2 3 3 3\nr4 2 3 7 4\n\fr5 3 3 5 5\n\f");
}

TEST(ReportComputedTest, KeptRecordsStopAtTheirBytesAndThenKeepNone) {
  KeptRecords kept;
  const std::string value(1000, 'v');
  FieldValues values;
  values.values[0] = value;
  std::size_t records = 0;
  for (; records < 2000; ++records) {
    kept.keep(static_cast<int>(records) + 1, values, 1);
    if (kept.size() != records + 1) break;
  }
  // As many as fit, then none: the ones of 511 records of 1,024 bytes fit.
  EXPECT_GT(records, 511u);
  EXPECT_LT(records, 2000u);
  EXPECT_EQ(kept.size(), 0u);
  kept.keep(9999, values, 1);
  EXPECT_EQ(kept.size(), 0u);
  kept.set_whole();
  EXPECT_FALSE(kept.whole());
  kept.clear();
  kept.keep(1, values, 1);
  kept.set_whole();
  EXPECT_TRUE(kept.whole());
  EXPECT_EQ(kept.size(), 1u);
}

TEST(ReportComputedTest, APageCountOverMoreRecordsThanAreKeptReadsThemAgain) {
  // 3,000 records, all tagged, printed by the first four bytes of their
  // names: of 4 bytes, which the counting pass keeps for the writing pass,
  // and of 600, more than it keeps, so that the writing pass reads them again.
  constexpr int RECORDS = 3000;
  auto four_digits = [](int i) {
    std::string n = std::to_string(i);
    return std::string(4 - n.size(), '0') + n;
  };
  // 99 records to a page: a form feed before the 100th, the 199th, ...
  std::string expected;
  for (int i = 1; i <= RECORDS; ++i) {
    if (i > 1 && (i - 1) % 99 == 0) expected += '\f';
    expected += four_digits(i) + " " + std::to_string((i - 1) / 99 + 1) + " 31\n";
  }
  expected += '\f';
  for (std::size_t tail : {0, 600}) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= RECORDS; ++i) rows.push_back({four_digits(i) + std::string(tail, 'x'), "", ""});
    Doc d(rows);
    d.records.set_tag_extension(TagExtension::used, std::vector<std::uint8_t>(RECORDS - 511, 1));
    d.sheet.settings.page_size = 100;
    d.db(0, 0, "name", 4);
    d.value(5, 0, 2, Computed::page);
    d.value(8, 0, 2, Computed::page_count);
    ASSERT_EQ(d.run(), Failure::none) << d.last.message();
    const std::string report = d.report();
    EXPECT_TRUE(report == expected) << "names of " << 4 + tail << " bytes: " << report.size() << " bytes written, "
                                    << expected.size() << " expected";
  }
}

// The pass that counts pages keeps the records it reads for the one that
// writes; when it cannot walk the whole index, the writing pass walks it
// again and fails where it fails, after the records before.
TEST(ReportComputedTest, APageCountOverABrokenIndexFailsAfterTheRecordsBeforeTheBreak) {
  Doc d({{"r1", "", ""}, {"r2", "", ""}});
  d.db(0, 0, "name", 2);
  d.value(3, 0, 1, Computed::page_count);
  std::string index = read_file(d.base + ".x");
  test::write_file(d.base + ".x", index + std::string(10, 'x'));
  EXPECT_EQ(d.run(), Failure::part_way);
  EXPECT_EQ(d.last.message(), "Index read error");
  EXPECT_EQ(d.report(), "r1 1\nr2 1\n\f");  // the pages counted up to the break
  test::write_file(d.base + ".x", index);
  EXPECT_EQ(d.run(), Failure::none);
  EXPECT_EQ(d.report(), "r1 1\nr2 1\n\f");
}

// A sheets file written with sections and formats, read without its layout
// file (by an older version, or with the file gone), prints as a sheet of
// plain body lines: the bytes a reader of the sheets file alone writes.
TEST(ReportCompatibilityTest, TheSheetsFileAlonePrintsAsPlainBodyLines) {
  Doc d({{"Ann", "Oslo", "1250"}, {"Bob", "Rome", "-42.5"}});
  d.sheet.name = "Doc";
  d.sheet.layout.group_keys[0] = "city";
  d.lit(0, 0, "Title");
  d.db(0, 1, "city", 4);
  d.db(0, 2, "name", 4, BOTH);
  d.db(5, 2, "balance", 8, BOTH)->format.number = format(Align::right, 2, ",");
  d.value(0, 3, 6, Computed::sum, Scope::group, 1, "balance", BOTH);
  d.lines(0, 0, RH);
  d.lines(1, 1, gh(1));
  d.lines(3, 3, gf(1));
  SheetList list;
  SheetStore store(d.posix, d.sheet, list, d.base + ".rs");
  ASSERT_TRUE(store.store_current().ok());
  ASSERT_EQ(d.run(), Failure::none);
  EXPECT_EQ(d.report(), "Title\nOslo\nAnn  1,250.00\n1250  \nRome\nBob    -42.50\n-42.5 \n\f");

  std::filesystem::remove(store.layout_file_name());
  store.scan_sheet_names();
  ASSERT_EQ(store.load_named("Doc").message(), "");
  ASSERT_EQ(d.run(), Failure::none);
  // Four lines for each record, as they stand on the sheet; the sum's place
  // holds its stand-in literal.
  EXPECT_EQ(d.report(),
            "Title\nOslo\nAnn  1250    \nsum ba\n"
            "Title\nRome\nBob  -42.5   \nsum ba\n\f");
}

}  // namespace
}  // namespace mivo
