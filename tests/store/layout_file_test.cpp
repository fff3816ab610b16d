// Tests for the layout file beside the sheets file: its bytes for a sheet of sections and formats, loading
// them back, entries kept or left out, parts of other versions, and what every sheet command does to it.
#include "store/layout_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "store/sheet_format.h"
#include "store_world.h"

namespace mivo {
namespace {

using test::read_file;
using test::sheet_block;
using test::StoreWorld;
using test::write_file;

const std::vector<std::string> FIELDS = {"name", "city", "balance"};

LineSection section(Section s, int level = 0) { return {s, static_cast<std::uint8_t>(level)}; }

NumberFormat money() {
  NumberFormat f;
  f.align = Align::right;
  f.decimals = 2;
  f.thousands = FormatMark::of(",");
  return f;
}

SheetField* computed(StoreWorld& w, int column, int line, int length, Computed c, Scope scope, int level,
                     const char* field = nullptr) {
  SheetField* f = w.add(column, line, FIELD_COMPUTED, length, 24, field);
  f->format.computed = c;
  f->format.scope = scope;
  f->format.level = static_cast<std::uint8_t>(level);
  return f;
}

// The balance list of the tests: a title, column heads, the customers by
// city with a subtotal and a count, page numbers, a grand total. Fields are
// added right to left, so that each line's list runs left to right.
void balance_list(StoreWorld& w) {
  Sheet& s = w.sheet;
  s.name = "Balances";
  w.add(0, 0, FIELD_LITERAL, 8, 24, "Balances");
  w.add(20, 1, FIELD_LITERAL, 7, 24, "Balance");
  w.add(0, 1, FIELD_LITERAL, 4, 24, "Name");
  w.add(0, 2, FIELD_DATABASE, 12, 24, "city");
  w.add(16, 3, FIELD_DATABASE, 11, 24, "balance")->format.number = money();
  w.add(2, 3, FIELD_DATABASE, 14, 24, "name");
  computed(w, 30, 4, 3, Computed::count, Scope::group, 1)->format.number.align = Align::right;
  computed(w, 16, 4, 11, Computed::sum, Scope::group, 1, "balance")->format.number = money();
  w.add(2, 4, FIELD_LITERAL, 5, 24, "Total");
  computed(w, 11, 6, 2, Computed::page_count, Scope::report, 0);
  w.add(8, 6, FIELD_LITERAL, 2, 24, "of");
  computed(w, 5, 6, 2, Computed::page, Scope::report, 0);
  w.add(0, 6, FIELD_LITERAL, 4, 24, "Page");
  computed(w, 16, 7, 11, Computed::sum, Scope::report, 0, "balance")->format.number.decimals = 2;
  ReportLayout& l = s.layout;
  l.group_keys[0] = "city";
  l.date_format = "DD.MM.YYYY";
  l.lines[0] = section(Section::report_header);
  l.lines[1] = section(Section::page_header);
  l.lines[2] = section(Section::group_header, 1);
  l.lines[4] = section(Section::group_footer, 1);
  l.lines[6] = section(Section::page_footer);
  l.lines[7] = section(Section::report_footer);
}

const std::string BALANCES_BLOCK = sheet_block("Balances", {4, 72, 0, 60, 0},
                                               {
                                                   {0, 0, 0, 8, 24, "Balances"},
                                                   {0, 1, 0, 4, 24, "Name"},
                                                   {20, 1, 0, 7, 24, "Balance"},
                                                   {0, 2, 1, 12, 24, "city"},
                                                   {2, 3, 1, 14, 24, "name"},
                                                   {16, 3, 1, 11, 24, "balance"},
                                                   {2, 4, 0, 5, 24, "Total"},
                                                   {16, 4, 0, 11, 24, "sum balance"},
                                                   {30, 4, 0, 3, 24, "cou"},
                                                   {0, 6, 0, 4, 24, "Page"},
                                                   {5, 6, 0, 2, 24, "pa"},
                                                   {8, 6, 0, 2, 24, "of"},
                                                   {11, 6, 0, 2, 24, "pa"},
                                                   {16, 7, 0, 11, 24, "sum balance"},
                                               });

std::string balances_part(const std::string& check) {
  return "sheet Balances\n"
         "check " + check + "\n"
         "date-format DD.MM.YYYY\n"
         "group 1 city\n"
         "line 1 report-header\n"
         "line 2 page-header\n"
         "line 3 group-header 1\n"
         "line 5 group-footer 1\n"
         "line 7 page-footer\n"
         "line 8 report-footer\n"
         "field 4 17 right decimals 2 thousands ,\n"
         "field 5 17 sum balance group 1 right decimals 2 thousands ,\n"
         "field 5 31 count group 1 right\n"
         "field 7 6 page\n"
         "field 7 12 page-count\n"
         "field 8 17 sum balance report decimals 2\n";
}

const std::string HEADING = "# Report layouts of the sheets in db.rs, kept by mivo_rg: see mivo_rg(1), LAYOUT FILE\n";

// The lines of a text, sorted.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Everything a sheet holds, as text: its block and its layout part without
// its check, each in sorted lines, since a store and a load turn round the
// order of the fields of a line.
std::string described(const Sheet& sheet) {
  const std::string block = sheet_block_text(sheet.name, sheet);
  std::string text;
  for (const std::string& line : sorted_lines(block + layout_part_text(sheet.name, "", sheet))) text += line + "\n";
  return text;
}

TEST(LayoutFileTest, TheCheckHashesTheBlocksLinesWithoutTheirLineEndsOrMarker) {
  // FNV-1a of "4 72 0 60 0\n".
  EXPECT_EQ(block_check("\x01" "A\n4 72 0 60 0\n"), "9b0d705a4a0bb91c");
  EXPECT_EQ(block_check("\x01" "Another name\r\n4 72 0 60 0\r\n"), "9b0d705a4a0bb91c");
  EXPECT_NE(block_check("\x01" "A\n4 72 0 60 1\n"), "9b0d705a4a0bb91c");
}

TEST(LayoutFileTest, ASheetOfSectionsAndFormatsIsStoredInBothFilesAndLoadsBackTheSame) {
  StoreWorld w(FIELDS);
  write_file(w.sheets_file, sheet_block("Other", {4, 72, 0, 60, 0}));
  balance_list(w);
  ASSERT_TRUE(w.store_current().ok()) << w.message();
  // The sheets file holds the sheet as a reader of it alone prints it: the
  // computed values stand in as literals of their length.
  EXPECT_EQ(w.sheets_bytes(), BALANCES_BLOCK + sheet_block("Other", {4, 72, 0, 60, 0}));
  EXPECT_EQ(read_file(w.store.layout_file_name()), HEADING + balances_part(block_check(BALANCES_BLOCK)));
  const std::string before = described(w.sheet);

  StoreWorld again(FIELDS, w.dir.path().string());
  again.scan();
  EXPECT_EQ(again.load("Balances").message(), "");
  EXPECT_EQ(described(again.sheet), before);
  EXPECT_FALSE(again.sheet.modified);
  const SheetField* sum = again.sheet.line_list(4)->next;
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->kind, FIELD_COMPUTED);
  EXPECT_EQ(sum->format.computed, Computed::sum);
  EXPECT_STREQ(sum->text, "balance");
  // A load turns the fields of each line round and a store keeps that
  // order: stored and loaded twice, both files are again what they were.
  const std::string layout = read_file(w.store.layout_file_name());
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(again.store_current().ok());
    ASSERT_EQ(again.load("Balances").message(), "");
    EXPECT_EQ(described(again.sheet), before);
  }
  EXPECT_EQ(again.sheets_bytes(), BALANCES_BLOCK + sheet_block("Other", {4, 72, 0, 60, 0}));
  EXPECT_EQ(read_file(w.store.layout_file_name()), layout);
}

TEST(LayoutFileTest, ASheetThatUsesNoneOfItMakesNoLayoutFile) {
  StoreWorld w(FIELDS);
  w.sheet.name = "Plain";
  w.add(0, 0, FIELD_DATABASE, 10, 24, "name");
  ASSERT_TRUE(w.store_current().ok());
  ASSERT_TRUE(w.drop("Plain").ok());
  EXPECT_FALSE(test::file_exists(w.store.layout_file_name()));
}

TEST(LayoutFileTest, ALoadMakesNoFile) {
  StoreWorld w(FIELDS);
  write_file(w.sheets_file, BALANCES_BLOCK);
  write_file(w.store.layout_file_name(), "sheet Balances\nline 1 report-header\n");
  w.scan();
  EXPECT_EQ(w.load("Balances").message(), "");
  EXPECT_EQ(w.sheet.layout.lines[0], section(Section::report_header));
  EXPECT_FALSE(test::file_exists(w.store.lock_file_name()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(LayoutFileTest, EntriesThisVersionDoesNotKnowStayWithTheSheetAndWithTheirFieldWhereverItGoes) {
  StoreWorld w(FIELDS);
  balance_list(w);
  ASSERT_TRUE(w.store_current().ok());
  const std::string check = block_check(BALANCES_BLOCK);
  std::string part = balances_part(check);
  // A CR more than the line end's and a word that reads as a place's "#k"
  // must come back the same from the next store.
  part.insert(part.find("field 4 17"),
              "labels across 3 step 24\r\r\nline 4 close-up\nfield 4 3 close-up\nfield 1 1 #1 #x\n");
  write_file(w.store.layout_file_name(), HEADING + part);

  StoreWorld later(FIELDS, w.dir.path().string());
  later.scan();
  EXPECT_EQ(later.load("Balances").message(), "Entries of .rs.layout this version does not know are kept");
  // The name field moves from line 4, column 3 to line 11, column 1.
  SheetField* name = later.sheet.line_list(3);
  while (name != nullptr && name->text != std::string_view("name")) name = name->next;
  ASSERT_NE(name, nullptr);
  later.sheet.unlink_field(name);
  name->line = 10;
  name->column = 0;
  later.sheet.link_field(10, name);
  ASSERT_TRUE(later.store_current().ok());
  const std::string layout = read_file(w.store.layout_file_name());
  EXPECT_NE(layout.find("labels across 3 step 24\nline 4 close-up\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("field 11 1 close-up\n"), std::string::npos) << layout;
  EXPECT_NE(layout.find("field 1 1 #1 #x\n"), std::string::npos) << layout;
  EXPECT_EQ(layout.find("field 4 3"), std::string::npos) << layout;
  StoreWorld again(FIELDS, w.dir.path().string());
  again.scan();
  EXPECT_EQ(again.load("Balances").message(), "Entries of .rs.layout this version does not know are kept");
  EXPECT_EQ(again.sheet.layout.kept_entries, (std::vector<std::string>{"labels across 3 step 24", "line 4 close-up"}));
}

TEST(LayoutFileTest, APartForAnotherVersionOfTheBlockOrAFileThatDoesNotReadLeavesTheSheetAsItsBlock) {
  enum class Damage { block_edited, folder, line_too_long };
  const struct {
    const char* what;
    Damage damage;
    const char* message;
  } cases[] = {
      {"the block stored by a program without the layout file", Damage::block_edited,
       "Layout in .rs.layout is for another version of this sheet: not used"},
      {"a folder in the file's place", Damage::folder, "Layout file .rs.layout not read: sheet loaded without it"},
      {"a line beyond the limit", Damage::line_too_long, "Layout file .rs.layout not read: sheet loaded without it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorld w(FIELDS);
    balance_list(w);
    ASSERT_TRUE(w.store_current().ok());
    std::string block = BALANCES_BLOCK;
    const std::string layout_file = w.store.layout_file_name();
    switch (c.damage) {
      case Damage::block_edited:
        block.replace(block.find("4 72 0 60 0"), 11, "4 72 1 60 0");
        write_file(w.sheets_file, block);
        break;
      case Damage::folder:
        std::filesystem::remove(layout_file);
        std::filesystem::create_directory(layout_file);
        break;
      case Damage::line_too_long:
        write_file(layout_file, read_file(layout_file));
        std::filesystem::resize_file(layout_file, 2 * SHEETS_FILE_LINE_LIMIT);
        break;
    }
    StoreWorld next(FIELDS, w.dir.path().string());
    next.scan();
    EXPECT_EQ(next.load("Balances").message(), c.message);
    EXPECT_TRUE(next.sheet.layout.is_plain());
    // Its lines are the block's: the stand-ins are literals, nothing computes.
    const SheetField* stand_in = next.sheet.line_list(4)->next;
    EXPECT_EQ(stand_in->kind, FIELD_LITERAL);
    EXPECT_STREQ(stand_in->text, "sum balance");
    EXPECT_EQ(sorted_lines(sheet_block_text("Balances", next.sheet)), sorted_lines(block));
    if (c.damage == Damage::folder) {
      // A store would lose what the file holds: it is refused.
      next.sheet.modified = true;
      EXPECT_FALSE(next.store_current().ok());
      EXPECT_EQ(next.message(), "Layout file .rs.layout not read: sheet not stored");
      EXPECT_EQ(next.sheets_bytes(), block);
    }
  }
}

TEST(LayoutFileTest, EntriesThatDoNotReadOrDoNotFitAreLeftOutAndTheRestIsTaken) {
  StoreWorld w(FIELDS);
  balance_list(w);
  ASSERT_TRUE(w.store_current().ok());
  // A part written by hand, without a check.
  write_file(w.store.layout_file_name(),
             "sheet Balances\n"                       // 1
             "# the city heads its customers\n"       // 2
             "group 3 na\x01me\n"                     // 3: no field's name has a control character
             "group 1 city\n"                         // 4
             "lines 1-2,4 page-header\n"              // 5
             "lines 3 group-header 2\n"               // 6: no second group
             "line 61 body\n"                         // 7
             "\n"                                     // 8
             "field 9 9 right\n"                      // 9: no field there
             "field 4 17 decimals x\n"                // 10
             "field 4 17 thousands ab\n"              // 11
             "field 1 1 sum balance group 1\n"        // 12: in the page header
             "field 1 1 count group 1\n"              // 13: the same
             "field 2 1 right\n"                      // 14: a literal
             "field 5 17 sum balance\n"               // 15: by the page header's line, the report's sum
             "field 5 31 count page count\n"          // 16
             "group 3 name\n");                       // 17: a gap before it
  StoreWorld next(FIELDS, w.dir.path().string());
  next.scan();
  EXPECT_EQ(next.load("Balances").message(), "Entries of .rs.layout that do not read were left out");
  std::vector<std::string> notes;
  for (const LayoutNote& n : next.store.layout_notes()) notes.push_back(std::to_string(n.line) + ": " + n.text);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "3: does not read",
                       "6: a group level that has no key",
                       "7: lines are 1 to 60, as the status line counts them",
                       "9: no field starts there",
                       "10: decimals are 0 to 30",
                       "11: a separator or mark is one character, space or (thousands only) none",
                       "12: A group's value has no meaning outside its group",
                       "13: A group's value has no meaning outside its group",
                       "14: a literal text takes no format",
                       "16: a field computes one value only",
                       "17: a group level without the ones before it",
                   }));
  const ReportLayout& l = next.sheet.layout;
  EXPECT_EQ(l.group_keys[0], "city");
  EXPECT_EQ(l.group_keys[2], "");
  EXPECT_EQ(l.lines[0], section(Section::page_header));
  EXPECT_EQ(l.lines[2], section(Section::body));
  EXPECT_EQ(l.lines[3], section(Section::page_header));
  const SheetField* sum = next.sheet.line_list(4)->next;
  EXPECT_EQ(sum->format.computed, Computed::sum);
  EXPECT_EQ(sum->format.scope, Scope::report);  // line 5 is a body line now
}

// An address label three across: the name closes up before the city on
// the first line, the street line is left out when empty.
void address_labels(StoreWorld& w) {
  Sheet& s = w.sheet;
  s.name = "Labels";
  w.add(12, 0, FIELD_DATABASE, 10, 24, "city");
  w.add(0, 0, FIELD_DATABASE, 10, 24, "name")->format.close_up = true;
  w.add(0, 1, FIELD_DATABASE, 20, 24, "balance");
  w.add(0, 2, FIELD_LITERAL, 3, 24, "Att");
  ReportLayout& l = s.layout;
  l.hide_empty[1] = true;
  l.hide_empty[3] = true;
  l.hide_empty[4] = true;
  l.labels = {3, 26, 5, 2};
}

TEST(LayoutFileTest, LabelsHiddenLinesAndClosingUpAreStoredInTheirWordsAndLoadBack) {
  StoreWorld w(FIELDS);
  address_labels(w);
  ASSERT_TRUE(w.store_current().ok()) << w.message();
  const std::string block = sheet_block("Labels", {4, 72, 0, 60, 0},
                                        {
                                            {0, 0, 1, 10, 24, "name"},
                                            {12, 0, 1, 10, 24, "city"},
                                            {0, 1, 1, 20, 24, "balance"},
                                            {0, 2, 0, 3, 24, "Att"},
                                        });
  // Nothing of it reaches the sheets file.
  EXPECT_EQ(w.sheets_bytes(), block);
  EXPECT_EQ(read_file(w.store.layout_file_name()), HEADING +
                                                       "sheet Labels\n"
                                                       "check " + block_check(block) + "\n"
                                                       "hide-empty 2,4-5\n"
                                                       "across 3\n"
                                                       "step 26\n"
                                                       "start 5\n"
                                                       "copies 2\n"
                                                       "field 1 1 close-up\n");
  const std::string before = described(w.sheet);
  StoreWorld again(FIELDS, w.dir.path().string());
  again.scan();
  EXPECT_EQ(again.load("Labels").message(), "");
  EXPECT_EQ(described(again.sheet), before);
  EXPECT_EQ(again.sheet.layout, w.sheet.layout);
  EXPECT_FALSE(again.sheet.modified);

  // Each setting back at its default writes nothing of it; a field that
  // closes up and has a number format carries both.
  again.sheet.layout.labels = {};
  again.sheet.layout.hide_empty = {};
  SheetField* name = again.sheet.line_list(0);
  if (name->column != 0) name = name->next;
  ASSERT_TRUE(name->format.close_up);
  name->format.number.align = Align::right;
  ASSERT_TRUE(again.store_current().ok());
  EXPECT_EQ(read_file(w.store.layout_file_name()), HEADING +
                                                       "sheet Labels\n"
                                                       "check " + block_check(again.sheets_bytes()) + "\n"
                                                       "field 1 1 right close-up\n");
}

TEST(LayoutFileTest, LabelEntriesOutOfBoundsAreLeftOutWithTheirLine) {
  StoreWorld w(FIELDS);
  address_labels(w);
  w.sheet.layout = ReportLayout{};
  ASSERT_TRUE(w.store_current().ok());
  write_file(w.store.layout_file_name(),
             "sheet Labels\n"        // 1
             "across 9\n"            // 2
             "across 0\n"            // 3
             "across 4\n"            // 4
             "step 0\n"              // 5
             "step 1000\n"           // 6
             "step 30 40\n"          // 7
             "start 7\n"             // 8
             "copies x\n"            // 9
             "copies 3\n"            // 10
             "hide-empty 61\n"       // 11
             "hide-empty 3-2\n"      // 12
             "hide-empty 2-3\n"      // 13
             "field 3 1 close-up\n"  // 14: a literal
             "field 1 13 close-up\n");
  StoreWorld next(FIELDS, w.dir.path().string());
  next.scan();
  EXPECT_EQ(next.load("Labels").message(), "Entries of .rs.layout that do not read were left out");
  std::vector<std::string> notes;
  for (const LayoutNote& n : next.store.layout_notes()) notes.push_back(std::to_string(n.line) + ": " + n.text);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "2: labels across are 1 to 8",
                       "3: labels across are 1 to 8",
                       "5: a step, a start and copies are 1 to 999",
                       "6: a step, a start and copies are 1 to 999",
                       "7: a step, a start and copies are 1 to 999",
                       "9: a step, a start and copies are 1 to 999",
                       "11: lines are 1 to 60, as the status line counts them",
                       "12: lines are 1 to 60, as the status line counts them",
                       "14: a literal text takes no format",
                   }));
  const ReportLayout& l = next.sheet.layout;
  EXPECT_EQ(l.labels, (LabelLayout{4, 0, 7, 3}));
  std::array<bool, SHEET_LINES> hidden{};
  hidden[1] = hidden[2] = true;
  EXPECT_EQ(l.hide_empty, hidden);
  for (const SheetField* f = next.sheet.line_list(0); f != nullptr; f = f->next) {
    EXPECT_EQ(f->format.close_up, f->column == 12) << f->text;
  }
}

TEST(LayoutFileTest, EverySheetCommandCarriesTheLayoutAlong) {
  StoreWorld w(FIELDS);
  balance_list(w);
  ASSERT_TRUE(w.store_current().ok());
  // New sheet with a copy of the fields: the layout goes with them.
  w.sheet.name = "Copy";
  ASSERT_TRUE(w.store_current().ok());
  std::string layout = read_file(w.store.layout_file_name());
  EXPECT_EQ(layout, HEADING + "sheet Copy\n" + balances_part(block_check(BALANCES_BLOCK)).substr(15) +
                        balances_part(block_check(BALANCES_BLOCK)));
  // Remove sheet: its part goes too.
  ASSERT_TRUE(w.drop("Balances").ok());
  EXPECT_EQ(read_file(w.store.layout_file_name()),
            HEADING + "sheet Copy\n" + balances_part(block_check(BALANCES_BLOCK)).substr(15));
  // Erase fields, then a store: nothing is left of it.
  w.sheet.start_empty_sheet();
  w.sheet.name = "Copy";
  ASSERT_TRUE(w.store_current().ok());
  EXPECT_EQ(read_file(w.store.layout_file_name()), HEADING);
}

// The process ending after any number of file operations of a store leaves
// a pair of files that loads as the sheet before the store or after it: a
// format or section never lands on the wrong field or line.
TEST(LayoutFileTest, ThePairLoadsAsTheOldSheetOrTheNewWhereverAStoreEnds) {
  struct Scenario {
    const char* what;
    bool old_layout;  // the stored sheet had a layout part
    bool drop;        // the sheet is removed instead
  };
  const Scenario scenarios[] = {
      {"a changed layout", true, false},
      {"a first layout", false, false},
      {"a removal", true, true},
  };
  auto lay_out = [](StoreWorld& w, const Scenario& s) {
    balance_list(w);
    if (!s.old_layout) {
      w.sheet.start_empty_sheet();
      w.sheet.name = "Balances";
      w.add(0, 0, FIELD_LITERAL, 8, 24, "Balances");
      w.add(0, 3, FIELD_DATABASE, 11, 24, "balance");
    }
    ASSERT_TRUE(w.store_current().ok());
    // Another sheet with a part of its own, which must never change.
    w.sheet.name = "Other";
    w.sheet.layout.lines[9] = section(Section::report_footer);
    ASSERT_TRUE(w.store_current().ok());
    w.load("Balances");
  };
  auto change = [](StoreWorld& w, const Scenario& s) {
    if (s.drop) {
      w.sheet.name = "Other";
      return w.drop("Balances");
    }
    // Lines shift their sections, and the field with a format moves to
    // where a literal stood in the old version.
    w.sheet.layout.lines[1] = section(Section::report_header);
    w.sheet.layout.lines[0] = section(Section::page_header);
    w.sheet.layout.group_keys[1] = "name";
    SheetField* f = w.sheet.line_list(3);
    while (f->next != nullptr) f = f->next;
    w.sheet.unlink_field(f);
    f->line = 0;
    f->column = 30;
    f->format.number = money();
    w.sheet.link_field(0, f);
    return w.store_current();
  };

  for (const Scenario& s : scenarios) {
    StoreWorld clean(FIELDS);
    lay_out(clean, s);
    const std::string old_sheet = described(clean.sheet);
    const int before = clean.files.total_calls();
    ASSERT_TRUE(change(clean, s).ok()) << s.what << ": " << clean.message();
    const int steps = clean.files.total_calls() - before;
    const std::string new_sheet = s.drop ? "(gone)" : described(clean.sheet);
    ASSERT_NE(old_sheet, new_sheet);

    for (int k = 0; k <= steps; ++k) {
      const std::string where = std::string(s.what) + ", ended after " + std::to_string(k) + " operations";
      StoreWorld ending(FIELDS);
      lay_out(ending, s);
      ending.files.end_process_after(ending.files.total_calls() + k);
      try {
        change(ending, s);
        EXPECT_EQ(k, steps) << where;
      } catch (const test::ProcessEnded&) {
      }
      StoreWorld next(FIELDS, ending.dir.path().string());
      next.scan();
      std::string loaded = "(gone)";
      if (next.list.find_sheet_name("Balances") >= 0) {
        Outcome outcome = next.load("Balances");
        loaded = described(next.sheet);
        // Only a first layout, written before the sheets file, may find the
        // old block and be set aside; the old sheet had none.
        if (s.old_layout) {
          EXPECT_EQ(outcome.message(), "") << where;
        }
      }
      EXPECT_TRUE(loaded == old_sheet || loaded == new_sheet) << where << ":\n" << loaded;
      EXPECT_EQ(next.load("Other").message(), "") << where;
      EXPECT_EQ(next.sheet.layout.lines[9], section(Section::report_footer)) << where;
    }
  }
}

// Any one file operation of a store failing: the store says it failed and
// the pair loads as before, or it says nothing and the pair loads as stored.
TEST(LayoutFileTest, AFailedFileOperationLeavesThePairAsItWasOrAsStored) {
  auto lay_out = [](StoreWorld& w) {
    balance_list(w);
    ASSERT_TRUE(w.store_current().ok());
    w.load("Balances");
    w.sheet.layout.lines[1] = section(Section::report_header);
    w.sheet.line_list(3)->format.number.decimals = 4;
  };
  StoreWorld clean(FIELDS);
  lay_out(clean);
  const std::string changed = described(clean.sheet);
  const std::array<int, static_cast<std::size_t>(test::FileOp::count)> before = [&] {
    std::array<int, static_cast<std::size_t>(test::FileOp::count)> calls{};
    for (std::size_t op = 0; op < calls.size(); ++op) calls[op] = clean.files.calls(static_cast<test::FileOp>(op));
    return calls;
  }();
  ASSERT_TRUE(clean.store_current().ok());
  std::string old_sheet;
  {
    StoreWorld fresh(FIELDS);
    lay_out(fresh);
    fresh.load("Balances");
    old_sheet = described(fresh.sheet);
  }
  int failures = 0;
  for (std::size_t o = 0; o < before.size(); ++o) {
    const auto op = static_cast<test::FileOp>(o);
    for (int n = before[o] + 1; n <= clean.files.calls(op); ++n, ++failures) {
      const std::string where = std::string(test::file_op_name(op)) + " no. " + std::to_string(n);
      StoreWorld w(FIELDS);
      lay_out(w);
      w.files.fail(op, n);
      const bool stored = w.store_current().ok();
      ASSERT_TRUE(w.files.failed()) << where;
      StoreWorld next(FIELDS, w.dir.path().string());
      next.scan();
      EXPECT_EQ(next.load("Balances").message(), "") << where;
      EXPECT_EQ(described(next.sheet), stored ? changed : old_sheet) << where << (stored ? ", stored" : ", refused");
    }
  }
  EXPECT_GT(failures, 20);  // the two writings of the layout file's and the sheets file's
}

// Changes kept at a signal keep their layout, and come back with it under
// the recovered name, wherever the bringing back ends.
TEST(LayoutFileTest, UnsavedChangesKeepTheirLayoutAndComeBackWithIt) {
  StoreWorld clean(FIELDS);
  balance_list(clean);
  ASSERT_TRUE(clean.store.keep_unsaved().ok());
  EXPECT_EQ(read_file(clean.store.unsaved_layout_file_name()), HEADING + balances_part(block_check(BALANCES_BLOCK)));
  clean.sheet.name = "Balances (recovered)";
  const std::string kept = described(clean.sheet);
  const int before = clean.files.total_calls();
  ASSERT_TRUE(clean.store.bring_back_unsaved().ok());
  const int steps = clean.files.total_calls() - before;

  for (int k = 0; k <= steps; ++k) {
    const std::string where = "ended after " + std::to_string(k) + " operations";
    StoreWorld ending(FIELDS);
    balance_list(ending);
    ASSERT_TRUE(ending.store.keep_unsaved().ok());
    ending.files.end_process_after(ending.files.total_calls() + k);
    try {
      ending.store.bring_back_unsaved();
    } catch (const test::ProcessEnded&) {
    }
    // The next start brings back what is left, and the sheet loads whole.
    StoreWorld next(FIELDS, ending.dir.path().string());
    ASSERT_TRUE(next.store.bring_back_unsaved().ok()) << where;
    next.scan();
    EXPECT_EQ(next.load("Balances (recovered)").message(), "") << where;
    EXPECT_EQ(described(next.sheet), kept) << where;
    EXPECT_FALSE(test::file_exists(next.store.unsaved_file_name())) << where;
  }
}

}  // namespace
}  // namespace mivo
