// Tests for labels side by side, lines left out when their database fields are empty and fields that close
// up, each against the bytes of the report file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_doc.h"

namespace mivo {
namespace {

using namespace test::report_doc;

std::vector<std::vector<std::string>> people(int n) {
  static const char* const NAMES[] = {"Ann", "Bob", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
  static const char* const TOWNS[] = {"Oslo", "Rome", "Kiev", "Bonn", "Lund", "Pisa", "Graz", "Gent"};
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < n; ++i) rows.push_back({NAMES[i % 8], TOWNS[i % 8], ""});
  return rows;
}

// A label of two lines, the name over the town, each field filled to 6
// cells; an indent of 2 and a step of 8.
void two_line_labels(Doc& d, int across, int start = 1, int copies = 1) {
  d.sheet.settings.indent = 2;
  d.db(0, 0, "name", 6, BOTH);
  d.db(0, 1, "city", 6, BOTH);
  d.sheet.layout.labels = {static_cast<std::int16_t>(across), 8, static_cast<std::int16_t>(start),
                           static_cast<std::int16_t>(copies)};
}

TEST(LabelRowsTest, RecordsPrintSideBySideInRowsAsTallAsTheBody) {
  const struct {
    const char* what;
    int across;
    int start;
    int copies;
    int records;
    std::string report;
  } cases[] = {
      {"one across is the sheet as ever", 1, 1, 1, 2, "  Ann   \n  Oslo  \n  Bob   \n  Rome  \n\f"},
      {"two across, the last row short", 2, 1, 1, 3,
       "  Ann     Bob   \n  Oslo    Rome  \n"
       "  Cy    \n  Kiev  \n\f"},
      {"three across", 3, 1, 1, 4,
       "  Ann     Bob     Cy    \n  Oslo    Rome    Kiev  \n"
       "  Di    \n  Bonn  \n\f"},
      {"four across, every row full", 4, 1, 1, 8,
       "  Ann     Bob     Cy      Di    \n  Oslo    Rome    Kiev    Bonn  \n"
       "  Ed      Flo     Gus     Hal   \n  Lund    Pisa    Graz    Gent  \n\f"},
      {"start at label 5: a blank row and a blank place", 3, 5, 1, 3,
       "  \n  \n"
       "          Ann     Bob   \n          Oslo    Rome  \n"
       "  Cy    \n  Kiev  \n\f"},
      {"start at a row's first label", 2, 3, 1, 1, "  \n  \n  Ann   \n  Oslo  \n\f"},
      {"copies follow each other across the rows", 3, 1, 2, 2,
       "  Ann     Ann     Bob   \n  Oslo    Oslo    Rome  \n"
       "  Bob   \n  Rome  \n\f"},
      {"copies one across", 1, 1, 2, 1, "  Ann   \n  Oslo  \n  Ann   \n  Oslo  \n\f"},
      {"start and copies together", 2, 2, 3, 1,
       "          Ann   \n          Oslo  \n"
       "  Ann     Ann   \n  Oslo    Oslo  \n\f"},
      {"no records: nothing, whatever the start", 2, 3, 1, 0, ""},
  };
  for (const auto& c : cases) {
    Doc d(people(c.records));
    two_line_labels(d, c.across, c.start, c.copies);
    ASSERT_EQ(d.run(), Failure::none) << c.what << ": " << d.last.message();
    EXPECT_EQ(d.report(), c.report) << c.what;
  }
}

TEST(LabelRowsTest, PagesBreakBetweenRowsAndAreFilledExactly) {
  // Rows of 2 lines and a blank line before each: two rows on a page of 6.
  Doc d(people(5));
  two_line_labels(d, 2);
  d.sheet.settings.spacing = 1;
  d.sheet.settings.page_size = 6;
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            "\n  Ann     Bob   \n  Oslo    Rome  \n"
            "\n  Cy      Di    \n  Kiev    Bonn  \n\f"
            "\n  Ed    \n  Lund  \n\f");

  // A start past the first page's labels would leave the page blank: it is
  // refused; the last label of the page is the last place to start at.
  d.sheet.layout.labels.start = 5;
  test::write_file(d.base + ".rpt", "the last report\n");
  EXPECT_EQ(d.run(), Failure::refused);
  EXPECT_EQ(d.last.message(), "The label to start at is past the labels of a page");
  EXPECT_EQ(d.report(), "the last report\n");
  d.sheet.layout.labels.start = 4;
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            "\n  \n  \n"
            "\n          Ann   \n          Oslo  \n\f"
            "\n  Bob     Cy    \n  Rome    Kiev  \n"
            "\n  Di      Ed    \n  Bonn    Lund  \n\f");
}

TEST(LabelRowsTest, ALabelWiderThanTheStepIsRefusedAndOneAcrossNeverIs) {
  Doc d(people(2));
  two_line_labels(d, 2);
  d.db(6, 1, "balance", 3, BOTH);  // to column 9, past the step of 8
  test::write_file(d.base + ".rpt", "the last report\n");
  EXPECT_EQ(d.run(), Failure::refused);
  EXPECT_EQ(d.last.message(), "A label is wider than the step from one label to the next");
  EXPECT_EQ(d.report(), "the last report\n");
  // Without a step, the sheet's width is the step.
  d.sheet.layout.labels.step = 0;
  d.sheet.settings.width = 9;
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "  Ann      Bob   \n  Oslo     Rome     \n\f");
  d.sheet.settings.width = 8;
  EXPECT_EQ(d.run(), Failure::refused);
  d.sheet.layout.labels.across = 1;
  d.sheet.layout.labels.copies = 2;
  EXPECT_EQ(d.run(), Failure::none);
}

TEST(LabelRowsTest, ALabelsLineIsFilledToTheStepOnlyWhereAnotherFollows) {
  // Fields that do not fill: the trailing blanks of a line are those of
  // its last label's text, and a label without text on a line leaves its
  // place blank or nothing at all.
  Doc d({{"Ann", "Oslo", ""}, {"Bob", "", ""}, {"Cy", "Kiev", ""}, {"Edwardo", "Lund", ""}, {"Di", "", ""}});
  d.sheet.settings.indent = 1;
  d.db(0, 0, "name", 5, 0);  // neither fill nor trim: a long value pushes the next label right
  d.db(0, 1, "city", 5, 0);
  d.sheet.layout.labels = {3, 6, 1, 1};
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            " Ann   Bob   Cy\n"
            " Oslo        Kiev\n"
            " EdwardoDi\n"
            " Lund\n\f");
}

TEST(LabelRowsTest, WidthsCountCellsAndEachLabelComputesItsOwnValues) {
  Doc d({{"\u6771\u4eac", "", "1"}, {"Bo", "", "2"}});
  d.value(0, 0, 2, Computed::record_number, Scope::report, 0, nullptr, BOTH)->format.number.align = Align::right;
  d.db(3, 0, "name", 6, FLAG_TRIM);
  d.lit(9, 0, "|");
  d.sheet.layout.labels = {3, 12, 1, 2};
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  // "東京" takes 4 cells: its label ends at cell 8 and the next begins at 12.
  EXPECT_EQ(d.report(), " 1 \u6771\u4eac|     1 \u6771\u4eac|     2 Bo|\n 2 Bo|\n\f");
}

TEST(LabelRowsTest, PageHeadersAndFootersFrameRowsAndGroupsPrintBetweenThem) {
  Doc d({{"r1", "x", ""}, {"r2", "x", ""}, {"r3", "x", ""}, {"r4", "y", ""}, {"r5", "y", ""}});
  d.sheet.settings.page_size = 6;
  d.sheet.layout.group_keys[0] = "city";
  d.lit(0, 0, "H");
  d.db(0, 1, "city", 2);
  d.db(0, 2, "name", 2);
  d.value(0, 3, 1, Computed::count, Scope::group, 1);
  d.value(0, 4, 1, Computed::page);
  d.lines(0, 0, PH);
  d.lines(1, 1, gh(1));
  d.lines(3, 3, gf(1));
  d.lines(4, 4, PF);
  d.sheet.layout.labels = {2, 4, 1, 1};
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  // A group's last row is short; the next group's header begins a new row.
  EXPECT_EQ(d.report(),
            "H\nx\nr1  r2\nr3\n3\n1\n\f"
            "H\ny\nr4  r5\n2\n\n2\n\f");
}

TEST(LabelRowsTest, WithOneRecordAPageEveryRowHasAPageOfItsOwn) {
  Doc d(people(3));
  d.sheet.settings.repeat_records = 1;
  d.sheet.settings.page_size = 10;
  d.db(0, 0, "name", 3);
  d.sheet.layout.labels = {2, 4, 2, 1};
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "    Ann\n\fBob Cy\n\f");
  // A page holds one row: a start past it is refused.
  d.sheet.layout.labels.start = 3;
  EXPECT_EQ(d.run(), Failure::refused);
}

TEST(LabelRowsTest, ALabelsEmptyLinesMoveItsOtherLinesUpAndTheRowKeepsItsHeight) {
  Doc d({{"Ann", "", "Oslo"}, {"Bob", "Main St", "Rome"}, {"Cy", " ", "Kiev"}});
  d.sheet.settings.page_size = 7;
  d.db(0, 0, "name", 8);
  d.db(0, 1, "city", 8);  // the street, left out when empty
  d.db(0, 2, "balance", 8);
  d.sheet.layout.hide_empty[1] = true;
  d.sheet.layout.labels = {2, 10, 1, 1};
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            "Ann       Bob\n"
            "Oslo      Main St\n"
            "          Rome\n"
            "Cy\n"
            "Kiev\n"
            "\n\f");
}

// Cases of one line: the fields placed, a record's values, the line printed.
struct LineField {
  int column;
  const char* name;  // a database field; a literal's text when `literal`
  int length;
  int flags;
  bool close_up = false;
  bool literal = false;
};

struct LineCase {
  const char* what;
  std::vector<LineField> fields;
  std::vector<std::string> values;  // first, middle, last, balance
  std::string line;
};

std::string print_line(const LineCase& c, const NumberFormat& money = {}) {
  Doc d({c.values}, {"first", "middle", "last", "balance"});
  for (const LineField& f : c.fields) {
    SheetField* field = f.literal ? d.lit(f.column, 0, f.name) : d.db(f.column, 0, f.name, f.length, f.flags);
    field->format.close_up = f.close_up;
    if (!f.literal && std::string_view(f.name) == "balance") field->format.number = money;
  }
  if (d.run() != Failure::none) return "refused: " + std::string(d.last.message());
  std::string report = d.report();
  return report.substr(0, report.find('\n'));
}

constexpr bool CLOSES = true;

TEST(CloseUpTest, AFieldThatClosesUpIsFollowedByOneBlank) {
  const LineCase cases[] = {
      {"without it the gap stays",
       {{0, "first", 10, BOTH}, {11, "last", 12, BOTH}},
       {"Clara", "", "Abernethy"},
       "Clara      Abernethy   "},
      {"with it the rest of the line moves left",
       {{0, "first", 10, BOTH, CLOSES}, {11, "last", 12, BOTH}},
       {"Clara", "", "Abernethy"},
       "Clara Abernethy   "},
      {"a wider gap shrinks to one blank",
       {{0, "first", 10, BOTH, CLOSES}, {16, "last", 12, FLAG_TRIM}},
       {"Clara", "", "Abernethy"},
       "Clara Abernethy"},
      {"the value's own trailing blanks go too",
       {{0, "first", 10, FLAG_TRIM, CLOSES}, {11, "last", 12, FLAG_TRIM}},
       {"Clara   ", "", "Abernethy"},
       "Clara Abernethy"},
      {"a field put right at its end follows it right away",
       {{0, "first", 10, BOTH, CLOSES}, {10, ",", 1, BOTH, false, true}, {12, "last", 9, BOTH}},
       {"Clara", "", "Abernethy"},
       "Clara, Abernethy"},
      {"a field of blanks prints nothing, and the blank after it goes with it",
       {{0, "first", 10, BOTH, CLOSES}, {11, "middle", 3, BOTH, CLOSES}, {15, "last", 12, FLAG_TRIM}},
       {"Clara", "   ", "Abernethy"},
       "Clara Abernethy"},
      {"an empty field keeps the blanks before it for what follows",
       {{0, "Name:", 5, BOTH, false, true}, {8, "middle", 3, BOTH, CLOSES}, {12, "last", 12, FLAG_TRIM}},
       {"", "", "Abernethy"},
       "Name:   Abernethy"},
      {"an empty field first on its line",
       {{0, "middle", 3, BOTH, CLOSES}, {4, "last", 12, FLAG_TRIM}},
       {"", "", "Abernethy"},
       "Abernethy"},
      {"a field at the line's end leaves no trailing blanks",
       {{0, "first", 10, BOTH}, {11, "last", 12, BOTH, CLOSES}},
       {"Clara", "", "Abernethy"},
       "Clara      Abernethy"},
      {"nor does an empty one after a field that closes up",
       {{0, "first", 10, BOTH, CLOSES}, {11, "last", 12, BOTH, CLOSES}},
       {"Clara", "", ""},
       "Clara"},
      {"two fields closing up in a row",
       {{0, "first", 10, BOTH, CLOSES}, {11, "last", 12, BOTH, CLOSES}, {24, "(x)", 3, BOTH, false, true}},
       {"Clara", "", "Abernethy"},
       "Clara Abernethy (x)"},
      {"wide characters are counted in cells and cut whole",
       {{0, "first", 5, BOTH, CLOSES}, {6, "Tower", 5, BOTH, false, true}},
       {"\u6771\u4eac\u90fd", "", ""},
       "\u6771\u4eac Tower"},
      {"a right-aligned number stays right-aligned in its field",
       {{0, "balance", 8, BOTH, CLOSES}, {9, "EUR", 3, BOTH, false, true}},
       {"", "", "", "12.5"},
       "   12.50 EUR"},
  };
  NumberFormat money = format(Align::right, 2);
  for (const LineCase& c : cases) EXPECT_EQ(print_line(c, money), c.line) << c.what;
  // Left-aligned, the number's blanks are all after it.
  money.align = Align::left;
  EXPECT_EQ(print_line(cases[12], money), "12.50 EUR");
}

TEST(CloseUpTest, AComputedValueClosesUpToo) {
  Doc d({{"a", "", ""}});
  d.lit(0, 0, "Page");
  d.value(5, 0, 3, Computed::page, Scope::report, 0, nullptr, BOTH)->format.close_up = true;
  d.lit(9, 0, "of");
  d.value(12, 0, 3, Computed::page_count, Scope::report, 0, nullptr, BOTH)->format.close_up = true;
  d.lit(16, 0, "|");
  d.db(0, 1, "name", 1);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "Page 1 of 1 |\na\n\f");
}

// The name, the street, the town: the street's line is left out when empty.
void address(Doc& d) {
  d.db(0, 0, "name", 8);
  d.lit(0, 1, "Tel.");
  d.db(5, 1, "phone", 8);
  d.db(0, 2, "street", 8);
  d.db(9, 2, "zip", 4);
  d.db(0, 3, "town", 8);
  d.sheet.layout.hide_empty[1] = true;
  d.sheet.layout.hide_empty[2] = true;
}
const std::vector<std::string> ADDRESS_FIELDS = {"name", "phone", "street", "zip", "town"};

TEST(HideEmptyTest, ALineWhoseDatabaseFieldsAreAllEmptyIsLeftOut) {
  Doc d({{"Ann", "555", "Main St", "0150", "Oslo"},
         {"Bob", "", "", "", "Rome"},
         {"Cy", " \t", "", "8000", "Kiev"},
         {"Di", "", "Elm Rd", "", "Bonn"}},
        ADDRESS_FIELDS);
  address(d);
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(),
            "Ann\nTel. 555\nMain St 0150\nOslo\n"
            "Bob\nRome\n"                       // both left out; the literal does not hold a line
            "Cy\n 8000\nKiev\n"                  // blanks are empty; one field of two is not
            "Di\nElm Rd \nBonn\n\f");
}

TEST(HideEmptyTest, ALineWithoutADatabaseFieldIsNeverLeftOutAndOnlyBodyLinesAre) {
  Doc d({{"Ann", "", "", "", ""}, {"Bob", "", "", "", ""}}, ADDRESS_FIELDS);
  d.db(0, 0, "town", 4);
  d.lit(0, 1, "--");
  d.db(0, 2, "name", 4);
  d.db(0, 3, "phone", 4);
  d.sheet.layout.group_keys[0] = "town";
  d.lines(0, 0, gh(1));
  d.lines(3, 3, gf(1));
  for (int line : {0, 1, 3}) d.sheet.layout.hide_empty[static_cast<std::size_t>(line)] = true;
  ASSERT_EQ(d.run(), Failure::none) << d.last.message();
  EXPECT_EQ(d.report(), "\n--\nAnn\n--\nBob\n\n\f");
}

TEST(HideEmptyTest, PagesCountTheLinesPrinted) {
  std::vector<std::vector<std::string>> rows = {
      {"r1", "", "", "", "t1"}, {"r2", "", "", "", "t2"}, {"r3", "", "s3", "", "t3"}, {"r4", "", "", "", "t4"}};
  // Records follow each other on pages of 5 lines, a record that would
  // reach the page's end beginning the next one: two of two lines fit the
  // first page, where two of three would not.
  Doc plain(rows, ADDRESS_FIELDS);
  plain.sheet.settings.page_size = 5;
  plain.db(0, 0, "name", 2);
  plain.db(0, 1, "street", 2);
  plain.db(0, 2, "town", 2);
  plain.sheet.layout.hide_empty[1] = true;
  ASSERT_EQ(plain.run(), Failure::none) << plain.last.message();
  EXPECT_EQ(plain.report(), "r1\nt1\nr2\nt2\n\fr3\ns3\nt3\n\fr4\nt4\n\f");

  // With a page footer every page is filled up to it.
  Doc doc(rows, ADDRESS_FIELDS);
  doc.sheet.settings.page_size = 6;
  doc.db(0, 0, "name", 2);
  doc.db(0, 1, "street", 2);
  doc.db(0, 2, "town", 2);
  doc.value(0, 3, 1, Computed::page);
  doc.lines(3, 3, PF);
  doc.sheet.layout.hide_empty[1] = true;
  ASSERT_EQ(doc.run(), Failure::none) << doc.last.message();
  EXPECT_EQ(doc.report(), "r1\nt1\nr2\nt2\n\n1\n\fr3\ns3\nt3\nr4\nt4\n2\n\f");

  // One record a page: the page is the shorter by the line left out.
  plain.sheet.settings.repeat_records = 1;
  plain.sheet.settings.page_size = 3;
  ASSERT_EQ(plain.run(), Failure::none) << plain.last.message();
  EXPECT_EQ(plain.report(), "r1\nt1\n\fr2\nt2\n\fr3\ns3\nt3\n\fr4\nt4\n\f");
}

}  // namespace
}  // namespace mivo
