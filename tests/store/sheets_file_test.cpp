// Tests for the sheets file: scanning its names and rewriting it through the work file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_world.h"

namespace mivo {
namespace {

using test::sheet_block;
using test::StoreWorld;
using test::write_file;

// Copies each name into a string of its own, in list order and with repeats kept, so one
// comparison checks order, count and duplicates.
std::vector<std::string> listed(const SheetList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.count(); ++i) names.emplace_back(list.name(i));
  return names;
}

TEST(SheetsFileTest, StoringWritesTheCurrentSheetFirstAndCopiesTheOthers) {
  StoreWorld w;
  // The marker byte stands in a literal of its own because a hex escape takes in every hex digit
  // after it: the A of "Alpha" would otherwise become part of the escape. The old "Cur" block sits
  // between two others, so the store has to leave it out in the middle of copying.
  const std::string before =
      "\x01" "Alpha\n4 72 0 60 0\n1 0 0 3 24 [abc]\n"
      "\x01" "Cur\n1 1 1 1 1\n9 9 0 1 24 [z]\n"
      "\x01" "Beta\n0 40 0 60 1\n";
  write_file(w.sheets_file, before);
  w.sheet.name = "Cur";
  w.sheet.settings = {0, 60, -1, 50, 1};
  w.add(10, 0, FIELD_LITERAL, 5, 24, "Hello");
  w.add(0, 0, FIELD_LITERAL, 6, 8, "Name: ");
  w.add(6, 0, FIELD_DATABASE, 20, 16, "name");
  w.add(3, 59, FIELD_DATABASE, 4, 24, "nosuch");  // not in the catalogue: no name
  w.add(-5, 12, FIELD_LITERAL, 2, 0, "ab");
  ASSERT_TRUE(w.sheet.modified);

  ASSERT_TRUE(w.store_current().ok()) << w.message();
  EXPECT_EQ(w.sheets_bytes(),
            "\x01" "Cur\n"
            "0 60 -1 50 1\n"
            "6 0 1 20 16 [name]\n"
            "0 0 0 6 8 [Name: ]\n"
            "10 0 0 5 24 [Hello]\n"
            "-5 12 0 2 0 [ab]\n"
            "3 59 1 4 24 []\n"
            "\x01" "Alpha\n4 72 0 60 0\n1 0 0 3 24 [abc]\n"
            "\x01" "Beta\n0 40 0 60 1\n");
  // The work file holds the whole previous file, the replaced "Cur" block with its [z] field
  // included.
  EXPECT_EQ(w.work_bytes(), before);
  EXPECT_FALSE(w.sheet.modified);
  EXPECT_FALSE(w.shown.has_value());
  EXPECT_EQ(w.list.count(), 0);  // storing adds a block, not a name
}

TEST(SheetsFileTest, StoringWithoutASheetsFileCreatesItAndAnEmptyWorkFile) {
  StoreWorld w;
  ASSERT_TRUE(w.store_current().ok()) << w.message();
  // An untouched sheet still makes a block: the marker with the name *default* and the settings
  // line, with no field lines after it.
  EXPECT_EQ(w.sheets_bytes(), "\x01*default*\n4 72 0 60 0\n");
  EXPECT_EQ(w.work_bytes(), "");
}

TEST(SheetsFileTest, StoringAThenBPutsBFirstAndKeepsTheFileAfterAAsWorkFile) {
  StoreWorld w;
  w.sheet.name = "A";
  w.add(1, 1, FIELD_LITERAL, 1, 24, "a");
  ASSERT_TRUE(w.store_current().ok());
  const std::string after_a = w.sheets_bytes();
  ASSERT_EQ(after_a, sheet_block("A", {4, 72, 0, 60, 0}, {{1, 1, 0, 1, 24, "a"}}));

  // Takes A's field out of the sheet, so that B's block has just the field added below.
  w.sheet.start_empty_sheet();
  w.sheet.name = "B";
  w.add(2, 2, FIELD_LITERAL, 1, 24, "b");
  ASSERT_TRUE(w.store_current().ok());
  EXPECT_EQ(w.sheets_bytes(), sheet_block("B", {4, 72, 0, 60, 0}, {{2, 2, 0, 1, 24, "b"}}) + after_a);
  EXPECT_EQ(w.work_bytes(), after_a);
}

TEST(SheetsFileTest, DroppingANameKeepsTheStoredCurrentSheetAndItsModifiedFlag) {
  StoreWorld w;
  const std::string cur = sheet_block("Cur", {4, 72, 0, 60, 0}, {{0, 0, 0, 3, 24, "old"}});
  const std::string before = sheet_block("Other", {1, 2, 3, 4, 1}) + cur;
  write_file(w.sheets_file, before);
  w.sheet.name = "Cur";
  w.add(5, 5, FIELD_LITERAL, 3, 24, "new");

  const std::string drop = "Other";
  ASSERT_TRUE(w.drop(drop).ok()) << w.message();
  EXPECT_EQ(w.sheets_bytes(), cur);
  EXPECT_EQ(w.work_bytes(), before);
  EXPECT_TRUE(w.sheet.modified);
}

TEST(SheetsFileTest, CrLfBlocksAreCopiedUntouchedExceptTheirMarkers) {
  StoreWorld w;
  write_file(w.sheets_file,
             "\x01" "Alpha\r\n4 72 0 60 0\r\n1 0 0 3 24 [abc]\r\n"
             "\x01" "Cur\r\n1 1 1 1 1\r\n");
  w.scan();
  EXPECT_EQ(listed(w.list), (std::vector<std::string>{"Alpha", "Cur"}));

  w.sheet.name = "Cur";
  ASSERT_TRUE(w.store_current().ok());
  // The name compares without its CR, so the old "Cur" block is replaced rather than kept as a
  // second one. Alpha's marker is written with a bare line feed, while the lines below it keep
  // their CR.
  EXPECT_EQ(w.sheets_bytes(),
            "\x01" "Cur\n4 72 0 60 0\n"
            "\x01" "Alpha\n4 72 0 60 0\r\n1 0 0 3 24 [abc]\r\n");
}

// A file last written by an editor that leaves the last line unended: that
// line is read like the others (a marker, a settings line or a field), and
// the next store writes it with its line end.
TEST(SheetsFileTest, ALastLineWithoutLineEndIsReadAndEndedByTheNextStore) {
  const std::string a = "\x01" "A\n4 72 0 60 0\n2 3 0 1 24 [x]\n";
  struct Case {
    const char* what;
    std::string tail;     // the last block, its last line unended
    bool loads;           // "Tail" has a settings line
    const char* literal;  // the text of its field on line 0, or nullptr for none
  };
  const std::vector<Case> cases = {
      {"a field line", "\x01" "Tail\n1 2 3 4 5\n0 0 0 5 24 [hello]", true, "hello"},
      {"a settings line", "\x01" "Tail\n1 2 3 4 5", true, nullptr},
      {"a marker line", "\x01" "Tail", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorld w;
    write_file(w.sheets_file, a + c.tail);
    w.scan();
    EXPECT_EQ(listed(w.list), (std::vector<std::string>{"A", "Tail"}));

    w.load("Tail");
    // A marker with no settings line after it cannot load, and the indent is then the default 4;
    // in the other two cases the first number of "1 2 3 4 5" gives 1.
    EXPECT_EQ(w.message(), c.loads ? "(none)" : "Corrupt sheet (cleared)");
    EXPECT_EQ(w.sheet.settings.indent, c.loads ? 1 : 4);
    const SheetField* field = w.sheet.line_list(0);
    if (c.literal == nullptr) {
      EXPECT_EQ(field, nullptr);
    } else {
      ASSERT_NE(field, nullptr);
      EXPECT_STREQ(field->text, c.literal);
      EXPECT_EQ(field->length, 5);
    }

    w.sheet.start_empty_sheet();
    w.sheet.name = "Cur";
    ASSERT_TRUE(w.store_current().ok());
    // Even the bare marker that did not load is carried over, with its line end added.
    EXPECT_EQ(w.sheets_bytes(), std::string("\x01" "Cur\n4 72 0 60 0\n") + a + c.tail + "\n");
  }
}

TEST(SheetsFileTest, TwoBlocksOfOneNameAreBothListedAndBothDroppedByAStore) {
  StoreWorld w;
  const std::string other = sheet_block("Other", {4, 72, 0, 60, 0});
  write_file(w.sheets_file, sheet_block("Twin", {1, 1, 1, 1, 1}) + other + sheet_block("Twin", {2, 2, 2, 2, 0}));
  w.scan();
  EXPECT_EQ(listed(w.list), (std::vector<std::string>{"Twin", "Other", "Twin"}));

  w.sheet.name = "Twin";
  ASSERT_TRUE(w.store_current().ok());
  // Both old copies, with settings 1 1 1 1 1 and 2 2 2 2 0, give way to the single new block.
  EXPECT_EQ(w.sheets_bytes(), sheet_block("Twin", {4, 72, 0, 60, 0}) + other);
}

TEST(SheetsFileTest, LinesBeforeTheFirstBlockStayInFrontOfEveryBlock) {
  StoreWorld w;
  // Neither line begins with the marker byte, so they belong to no block and go with none that is
  // dropped.
  const std::string prelude = "written by hand\n\r\n";
  const std::string a = sheet_block("A", {4, 72, 0, 60, 0});
  write_file(w.sheets_file, prelude + a);
  w.sheet.name = "Cur";
  ASSERT_TRUE(w.store_current().ok());
  EXPECT_EQ(w.sheets_bytes(), prelude + sheet_block("Cur", {4, 72, 0, 60, 0}) + a);

  const std::string drop = "A";
  ASSERT_TRUE(w.drop(drop).ok());
  EXPECT_EQ(w.sheets_bytes(), prelude + sheet_block("Cur", {4, 72, 0, 60, 0}));
}

TEST(SheetsFileTest, BlocksTheListCannotHoldAreNotListedAndStayInTheFile) {
  StoreWorld w;
  const std::string name31(31, 'n');
  const std::string name32(32, 'm');
  std::vector<std::string> names = {name31, name32};
  for (int i = 0; i < 17; ++i) names.push_back("s" + std::to_string(100 + i));
  std::string before;
  std::string kept;
  for (const std::string& name : names) {
    std::string block = sheet_block(name, {4, 72, 0, 60, 0}, {{1, 2, 0, 4, 24, name.substr(0, 4)}});
    before += block;
    if (name != "s100") kept += block;
  }
  write_file(w.sheets_file, before);

  w.scan();
  // The 32-letter name is passed over without ending the scan. The list then stops at 16 entries,
  // the 31-letter name plus s100 to s114, so s115 and s116 are left out.
  std::vector<std::string> expected = {name31};
  for (int i = 0; i < 15; ++i) expected.push_back("s" + std::to_string(100 + i));
  EXPECT_EQ(listed(w.list), expected);
  EXPECT_FALSE(w.shown.has_value());

  w.sheet.name = "s100";
  ASSERT_TRUE(w.store_current().ok());
  // The rewrite copies from the file, not from the list: the 32-letter name, s115 and s116 are
  // still there although the scan left them out.
  EXPECT_EQ(w.sheets_bytes(), sheet_block("s100", {4, 72, 0, 60, 0}) + kept);
}

TEST(SheetsFileTest, ScanningStartsAfreshAndReportsAFullNameSpace) {
  StoreWorld w;
  w.list.add_sheet_name("left over");
  w.scan();  // no sheets file
  EXPECT_EQ(w.list.count(), 0);
  EXPECT_EQ(w.list.name_space_used(), 0u);
  EXPECT_FALSE(w.shown.has_value());

  // Sixteen names fit by count, as the test above shows; here it is their length that keeps the
  // sixteenth out.
  std::string file;
  for (int i = 0; i < 16; ++i) file += sheet_block(std::string(31, static_cast<char>('a' + i)), {4, 72, 0, 60, 0});
  write_file(w.sheets_file, file);
  w.scan();
  EXPECT_EQ(w.list.count(), 15);  // 15 times 32 bytes is 480; 32 more reach 496
  EXPECT_EQ(w.message(), "cannot register sheet (ouf of name space)");
}

}  // namespace
}  // namespace mivo
