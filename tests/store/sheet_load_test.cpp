// Tests for loading a sheet from the sheets file, and for sheets surviving a store and a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_world.h"

namespace mivo {
namespace {

using test::FieldLine;
using test::sheet_block;
using test::StoreWorld;
using test::write_file;

// Every field of the sheet in list order, lines 0 to 59; a missing text shows as "(none)".
std::vector<std::string> fields_of(const Sheet& sheet) {
  // Texts are put in brackets, so an empty text shows as "[]" and differs from a missing one.
  std::vector<std::string> out;
  for (int line = 0; line < SHEET_LINES; ++line) {
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      out.push_back(std::to_string(f->column) + " " + std::to_string(f->line) + " " + std::to_string(f->kind) + " " +
                    std::to_string(f->length) + " " + std::to_string(f->flags) + " " +
                    (f->text != nullptr ? "[" + std::string(f->text) + "]" : "(none)"));
    }
  }
  return out;
}

// A sheet with fields, changed settings, a moved cursor and the modified flag.
void dirty(StoreWorld& w) {
  // The width and cursor differ from what expect_empty() asks for, and add() sets the modified
  // flag, so a load that fails to reset any of them is noticed.
  w.add(1, 1, FIELD_LITERAL, 3, 24, "old");
  w.sheet.settings.width = 30;
  w.sheet.cursor_column = 7;
}

// The name is left to the caller, because whether it changes depends on how far the load got.
void expect_empty(const StoreWorld& w) {
  EXPECT_TRUE(fields_of(w.sheet).empty());
  EXPECT_EQ(w.sheet.settings, (SheetSettings{4, 72, 0, 60, 0}));
  EXPECT_EQ(w.sheet.cursor_column, 0);
  EXPECT_FALSE(w.sheet.modified);
}

TEST(SheetLoadTest, LoadsSettingsAndFieldsEachLineInReverseFileOrder) {
  StoreWorld w;
  write_file(w.sheets_file,
             sheet_block("Other", {1, 1, 1, 1, 1}, {{0, 0, 0, 1, 0, "o"}}) +
                 sheet_block("Wanted", {2, 64, 1, 55, 1},
                             {{0, 3, 0, 6, 24, "Name: "},
                              {6, 3, 1, 20, 8, "name"},
                              {30, 3, 1, 5, 16, "gone"},
                              {-4, 59, 0, 2, 1, "[]"}}) +
                 sheet_block("Last", {3, 3, 3, 3, 0}));
  dirty(w);
  w.load("Wanted");

  EXPECT_EQ(w.sheet.name, "Wanted");
  EXPECT_EQ(w.sheet.settings, (SheetSettings{2, 64, 1, 55, 1}));
  EXPECT_EQ(fields_of(w.sheet), (std::vector<std::string>{"30 3 1 5 16 (none)", "6 3 1 20 8 [name]",
                                                           "0 3 0 6 24 [Name: ]", "-4 59 0 2 1 [[]]"}));
  // A database field refers to the catalogue's own name.
  EXPECT_EQ(w.sheet.line_list(3)->next->text, w.catalogue.field_name(0));
  EXPECT_EQ(w.sheet.cursor_column, 0);
  EXPECT_FALSE(w.sheet.modified);
  EXPECT_FALSE(w.shown.has_value());
}

TEST(SheetLoadTest, ACrLfFileLoads) {
  StoreWorld w;
  // The string is split after \x01 because a hex escape takes in every hex digit that follows, and
  // the "C" of "Crlf" is one. The carriage return must not spoil the last setting or the closing
  // bracket, and "a]b" shows that the text runs to the last "]".
  write_file(w.sheets_file, "\x01" "Crlf\r\n2 70 0 50 1\r\n5 1 0 3 24 [a]b]\r\n7 1 1 4 8 [city]\r\n");
  w.load("Crlf");
  EXPECT_EQ(w.sheet.settings, (SheetSettings{2, 70, 0, 50, 1}));
  EXPECT_EQ(fields_of(w.sheet), (std::vector<std::string>{"7 1 1 4 8 [city]", "5 1 0 3 24 [a]b]"}));
  EXPECT_FALSE(w.shown.has_value());
}

TEST(SheetLoadTest, OfTwoBlocksWithOneNameTheFirstLoads) {
  StoreWorld w;
  write_file(w.sheets_file, sheet_block("Twin", {1, 50, 0, 60, 0}, {{0, 0, 0, 5, 24, "first"}}) +
                                sheet_block("Twin", {2, 50, 0, 60, 0}, {{0, 0, 0, 6, 24, "second"}}));
  w.load("Twin");
  EXPECT_EQ(w.sheet.settings.indent, 1);
  EXPECT_EQ(fields_of(w.sheet), (std::vector<std::string>{"0 0 0 5 24 [first]"}));
}

// By the time these lines are read the marker has been found, so the sheet takes the name "Bad"
// although its contents are thrown away. In the last body a good field comes first, and it must go
// too.
TEST(SheetLoadTest, LinesThatDoNotReadClearTheSheetUnderTheChosenName) {
  const std::vector<std::string> bodies = {
      "4 72 0 60\n",                             // four settings
      "",                                        // no settings line at the end of the file
      "4 72 0 60 0\n1 2 0 3 24  [abc]\n",        // two blanks before "["
      "4 72 0 60 0\n1 2 0 3 24 [abc\n",          // no "]"
      "4 72 0 60 0\n1 2 0 3 [abc]\n",            // five items
      "4 72 0 60 0\n1 60 0 3 24 [abc]\n",        // no sheet line 60
      "4 72 0 60 0\n1 -1 0 3 24 [abc]\n",        // nor -1
      "4 72 0 60 0\n0 0 0 1 24 [x]\n\n",          // an empty line
  };
  for (const std::string& body : bodies) {
    StoreWorld w;
    // The block of "Good" follows directly, so with an empty body the line after the marker
    // belongs to the next sheet and must not be read as settings.
    write_file(w.sheets_file, "\x01" "Bad\n" + body + sheet_block("Good", {4, 72, 0, 60, 0}));
    dirty(w);
    w.load("Bad");
    EXPECT_EQ(w.message(), "Corrupt sheet (cleared)") << body;
    EXPECT_EQ(w.sheet.name, "Bad") << body;
    expect_empty(w);
  }
}

// Here the load fails before a marker matches, so the old name stays, unlike with a corrupt block.
// The sheet is emptied all the same.
TEST(SheetLoadTest, ANameNotInTheFileOrAMissingFileLeavesAnEmptySheetUnderTheOldName) {
  StoreWorld w;
  w.sheet.name = "Mine";
  dirty(w);
  w.load("Absent");  // no sheets file
  EXPECT_EQ(w.message(), "OOPS! Cannot open sheet file");
  EXPECT_EQ(w.sheet.name, "Mine");
  expect_empty(w);

  // Names that differ in letter case or a blank only.
  write_file(w.sheets_file, sheet_block("absent", {4, 72, 0, 60, 0}) + sheet_block("Absent ", {4, 72, 0, 60, 0}));
  // The first load has already emptied the sheet, so it needs new contents for the second check to
  // prove anything.
  dirty(w);
  w.load("Absent");
  EXPECT_EQ(w.message(), "OOPS! Sheet not available");
  EXPECT_EQ(w.sheet.name, "Mine");
  expect_empty(w);
}

// The place of the failing read decides the result. If the first read fails, no marker has been
// seen and the name stays "Mine"; if the second fails, the marker was in the first buffer and the
// name is already "Wanted".
TEST(SheetLoadTest, AReadErrorIsNeverTakenForTheEndOfTheFile) {
  std::vector<FieldLine> lines;
  // Sixty texts of twenty characters come to 1200 bytes before any numbers or brackets are
  // counted.
  for (int i = 0; i < 60; ++i) lines.push_back({0, i, 0, 20, 24, "a text of twenty ch."});
  const std::string block = sheet_block("Wanted", {4, 72, 0, 60, 0}, lines);
  ASSERT_GT(block.size(), 1024u);  // the block takes more than one read
  struct Case {
    int failing_read;
    const char* message;
    const char* name_after;
  };
  const std::vector<Case> cases = {
      {1, "OOPS! Cannot open sheet file", "Mine"},  // before the marker is found
      {2, "Corrupt sheet (cleared)", "Wanted"},     // within the block
  };
  for (const Case& c : cases) {
    StoreWorld w;
    write_file(w.sheets_file, block);
    w.sheet.name = "Mine";
    dirty(w);
    w.files.fail(test::FileOp::read, c.failing_read);
    w.load("Wanted");
    EXPECT_EQ(w.message(), c.message) << c.failing_read;
    EXPECT_EQ(w.sheet.name, c.name_after) << c.failing_read;
    expect_empty(w);
  }
}

// The decision rests on the list, not on the file: "*default*" is in the file from the start, but
// the sheet is left untouched until scan() has brought the name into the list.
TEST(SheetLoadTest, AtStartOnlyADefaultSheetInTheListIsLoaded) {
  StoreWorld w;
  write_file(w.sheets_file, sheet_block("Other", {1, 1, 1, 1, 1}) + sheet_block("*default*", {2, 50, 0, 60, 0}));
  dirty(w);
  w.list.add_sheet_name("Other");
  w.load_at_start();
  EXPECT_EQ(fields_of(w.sheet), (std::vector<std::string>{"1 1 0 3 24 [old]"}));
  EXPECT_EQ(w.sheet.settings.width, 30);
  EXPECT_TRUE(w.sheet.modified);

  w.scan();
  w.load_at_start();
  EXPECT_EQ(w.sheet.settings, (SheetSettings{2, 50, 0, 60, 0}));
  EXPECT_EQ(w.sheet.name, "*default*");
  EXPECT_TRUE(fields_of(w.sheet).empty());
}

TEST(SheetLoadTest, RunningOutOfFieldRecordsCountsAsCorrupt) {
  StoreWorld w;
  std::vector<FieldLine> lines;
  // The bound is inclusive, so the file holds one field more than the pool can. The fields are
  // database fields, whose names stay in the catalogue, so only the records use up the pool.
  for (std::size_t i = 0; i <= FieldPool::FIELDS_HELD_MAX; ++i) {
    lines.push_back({static_cast<int>(i % 72), static_cast<int>(i / 72), 1, 1, 24, "name"});
  }
  write_file(w.sheets_file, sheet_block("Big", {4, 72, 0, 60, 0}, lines));
  w.load("Big");
  EXPECT_EQ(w.message(), "Corrupt sheet (cleared)");
  EXPECT_EQ(w.sheet.name, "Big");
  expect_empty(w);
}

// Running out of room for a text is milder than running out of records: the sheet stays loaded,
// only that text is lost, and a message tells of it.
TEST(SheetLoadTest, ALiteralWhoseTextFindsNoRoomStaysWithoutTextButKeepsItsLength) {
  // Fields with 12-character texts cost 32 bytes each; after as many as fit,
  // one more field record fits but not its text.
  constexpr std::size_t EACH = FieldPool::FIELD_COST + FieldPool::text_cost(12);
  constexpr std::size_t FIT = FieldPool::CAPACITY / EACH;
  constexpr std::size_t LEFT = FieldPool::CAPACITY - FIT * EACH;
  // If the pool's sizes change so that the remainder no longer fits a record without its text, the
  // build stops here instead of the test checking a different case.
  static_assert(LEFT >= FieldPool::FIELD_COST && LEFT - FieldPool::FIELD_COST < FieldPool::text_cost(12));

  StoreWorld w;
  std::vector<FieldLine> lines;
  for (std::size_t i = 0; i <= FIT; ++i) {
    lines.push_back({static_cast<int>(i % 6) * 12, static_cast<int>(i / 6), 0, 12, 24, "twelve chars"});
  }
  write_file(w.sheets_file, sheet_block("Full", {4, 72, 0, 60, 0}, lines) + sheet_block("Next", {4, 72, 0, 60, 0}));
  w.load("Full");

  EXPECT_EQ(w.message(), "Not enough memory to save string");
  std::vector<std::string> fields = fields_of(w.sheet);
  ASSERT_EQ(fields.size(), FIT + 1);
  // The field with i = FIT was loaded last, and later fields come first in their line, so it heads
  // the list of line FIT / 6.
  const SheetField& last = *w.sheet.line_list(static_cast<int>(FIT / 6));  // the front of the last line
  EXPECT_EQ(last.text, nullptr);
  EXPECT_EQ(last.length, 12);
  EXPECT_EQ(fields.front(), "60 0 0 12 24 [twelve chars]");
  EXPECT_FALSE(w.sheet.modified);
}

// Brackets in a text are stored as they are, so the loader has to end the text at the last "]" of
// the line. "ends in CR\r" puts its carriage return before that bracket, where it belongs to the
// text and not to the line ending.
TEST(SheetLoadTest, LongAndBracketedLiteralsComeBackUnchanged) {
  const std::vector<std::string> texts = {
      std::string(81, 'L'),
      "[",
      "]",
      "[]",
      "a]b[c]",
      "x] [y",
      std::string(40, ']') + std::string(41, '['),
      "ends in CR\r",
  };
  for (const std::string& text : texts) {
    StoreWorld w;
    w.sheet.name = "Round";
    w.sheet.settings.width = 100;
    w.add(0, 0, FIELD_LITERAL, static_cast<int>(text.size()), 24, text.c_str());
    // A second field on the last sheet line shows that reading goes on properly after the
    // difficult text.
    w.add(0, 59, FIELD_DATABASE, 9, 8, "city");
    ASSERT_TRUE(w.store_current().ok()) << text;
    const std::vector<std::string> stored = fields_of(w.sheet);

    // Emptying the sheet first makes sure that the fields compared below come from the file.
    w.sheet.start_empty_sheet();
    w.load("Round");
    EXPECT_EQ(fields_of(w.sheet), stored) << text;
    EXPECT_EQ(w.sheet.settings.width, 100);
    EXPECT_FALSE(w.shown.has_value()) << w.message();
  }
}

// A name the catalogue does not know is dropped at load, so the next store writes an empty text in
// its place. Position, length and flags survive, and the block behind it stays byte for byte the
// same.
TEST(SheetLoadTest, AnUnknownDatabaseFieldIsStoredBackWithoutAName) {
  StoreWorld w;
  const std::string other = sheet_block("Other", {4, 72, 0, 60, 0});
  write_file(w.sheets_file, sheet_block("S", {4, 72, 0, 60, 0}, {{3, 4, 1, 10, 24, "removed"}}) + other);
  w.load("S");
  EXPECT_EQ(fields_of(w.sheet), (std::vector<std::string>{"3 4 1 10 24 (none)"}));
  ASSERT_TRUE(w.store_current().ok());
  EXPECT_EQ(w.sheets_bytes(), sheet_block("S", {4, 72, 0, 60, 0}, {{3, 4, 1, 10, 24, ""}}) + other);
}

}  // namespace
}  // namespace mivo
