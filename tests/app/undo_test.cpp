// Undo and redo of every kind of change to the sheet, through the whole
// program: what the sheets file holds after a Save, the cursor, and the
// modified flag.
#include <gtest/gtest.h>

#include "store/layout_file.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::FieldLine;
using test::message_on;
using test::Program;
using test::repeat;
using test::sheet_block;

const std::vector<int> DEFAULTS = {4, 72, 0, 60, 0};
// "Hello" at the start of line 1, the database field "city" at column 11 of line 2.
const std::vector<FieldLine> FIELDS = {{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 24, "city"}};
const std::string ON_CITY = "<Down>" + repeat("<Right>", 10);
const std::string SAVE_AND_QUIT = "<Esc>s<Esc>q";

std::string with(const std::vector<FieldLine>& fields, const std::vector<int>& settings = DEFAULTS) {
  return sheet_block("*default*", settings, fields);
}

// The status line's position and modified mark.
std::string status_on(const ScreenGrid& grid) {
  std::string row = grid.row_text(21);
  row = row.substr(row.find_first_not_of(' '));
  return row.substr(0, row.find("  "));
}

struct Change {
  const char* what;
  std::string keys;
  std::string after;          // the sheets file once the change is saved
  const char* undone_status;  // the cursor where the change began, and no changes
  const char* redone_status;  // the cursor where it ended
};

const Change CHANGES[] = {
    {"a new literal", "<Down><Down><Enter>lNew<Enter>",
     with({{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 24, "city"}, {0, 2, 0, 3, 24, "New"}}), "C:1 L:3 T:0 O:0",
     "C:1 L:3 T:0 O:0 *"},
    {"a new database field", "<Down><Down><Enter>f<Enter>4<Enter><Enter>",
     with({{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 24, "city"}, {0, 2, 1, 4, 24, "name"}}), "C:1 L:3 T:0 O:0",
     "C:1 L:3 T:0 O:0 *"},
    {"a literal's text", "<Enter>eBye<Enter>", with({{0, 0, 0, 3, 24, "Bye"}, {10, 1, 1, 6, 24, "city"}}),
     "C:1 L:1 T:0 O:0", "C:1 L:1 T:0 O:0 *"},
    {"a copy", "c<Down><Down><Right><Enter>",
     with({{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 24, "city"}, {1, 2, 0, 5, 24, "Hello"}}), "C:1 L:1 T:0 O:0",
     "C:2 L:3 T:0 O:0 *"},
    {"a move", "m<Down><Down><Right><Enter>", with({{10, 1, 1, 6, 24, "city"}, {1, 2, 0, 5, 24, "Hello"}}),
     "C:1 L:1 T:0 O:0", "C:2 L:3 T:0 O:0 *"},
    {"a moved field dropped with Escape", "m<Down><Down><Esc>", with({{10, 1, 1, 6, 24, "city"}}),
     "C:1 L:1 T:0 O:0", "C:1 L:3 T:0 O:0 *"},
    {"Ctrl+D", ON_CITY + "<C-d>", with({{0, 0, 0, 5, 24, "Hello"}}), "C:11 L:2 T:0 O:0",
     "C:11 L:2 T:0 O:0 *"},
    {"Delete field", "<Enter>d", with({{10, 1, 1, 6, 24, "city"}}), "C:1 L:1 T:0 O:0", "C:1 L:1 T:0 O:0 *"},
    {"a length", ON_CITY + "<Enter>e<Enter><Right><Enter><Esc>",
     with({{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 7, 24, "city"}}), "C:11 L:2 T:0 O:0", "C:11 L:2 T:0 O:0 *"},
    {"a database field's name", ON_CITY + "<Enter>e<Up><Enter><Esc>",
     with({{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 24, "name"}}), "C:11 L:2 T:0 O:0", "C:11 L:2 T:0 O:0 *"},
    {"flags", ON_CITY + "<Enter>e<Enter><Enter>t<Esc>",
     with({{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 8, "city"}}), "C:11 L:2 T:0 O:0", "C:11 L:2 T:0 O:0 *"},
    {"Erase fields", ON_CITY + "<Esc>ey", with({}), "C:11 L:2 T:0 O:0", "C:1 L:1 T:0 O:0 *"},
    {"Setup", ON_CITY + "<Esc>u8<Esc>", with(FIELDS, {8, 72, 0, 60, 0}), "C:11 L:2 T:0 O:0",
     "C:11 L:2 T:0 O:0 *"},
};

TEST(UndoTest, EveryKindOfChangeIsUndoneAndRedone) {
  const std::string before = with(FIELDS);
  for (const Change& c : CHANGES) {
    SCOPED_TRACE(c.what);
    Program changed;
    changed.write_sheets(before);
    ASSERT_EQ(changed.run(c.keys + SAVE_AND_QUIT), 0);
    EXPECT_EQ(changed.sheets(), c.after);

    // Back to the sheet as loaded: not modified, so quitting asks nothing,
    // and the sheets file is as it was.
    Program undone;
    undone.write_sheets(before);
    ASSERT_EQ(undone.run(c.keys + "u<Snap><Esc>q"), 0);
    EXPECT_EQ(status_on(undone.term.snapshot(0)), c.undone_status);
    EXPECT_EQ(undone.sheets(), before);
    Program undone_and_saved;
    undone_and_saved.write_sheets(before);
    ASSERT_EQ(undone_and_saved.run(c.keys + "u" + SAVE_AND_QUIT), 0);
    EXPECT_EQ(undone_and_saved.sheets(), before);

    Program redone;
    redone.write_sheets(before);
    ASSERT_EQ(redone.run(c.keys + "u<C-r><Snap>" + SAVE_AND_QUIT), 0);
    EXPECT_EQ(status_on(redone.term.snapshot(0)), c.redone_status);
    EXPECT_EQ(redone.sheets(), c.after);
  }
}

TEST(UndoTest, ManyStepsGoBackToTheLoadedSheetAndForwardAgain) {
  Program p;
  p.write_sheets(with(FIELDS));
  // Three changes, all undone; two redone, and saved.
  ASSERT_EQ(p.run("<C-d>" + ON_CITY + "<C-d><Down><Enter>lX<Enter>uuu<Snap>u<Snap><C-r><C-r>" + SAVE_AND_QUIT), 0);
  EXPECT_EQ(p.sheets(), with({}));
  EXPECT_EQ(status_on(p.term.snapshot(0)), "C:1 L:1 T:0 O:0");
  EXPECT_EQ(message_on(p.term.snapshot(1)), "Nothing to undo");
}

TEST(UndoTest, RedoAfterTheLastStepSaysThereIsNothing) {
  Program p;
  ASSERT_EQ(p.run("<C-r><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Nothing to redo");
}

TEST(UndoTest, UndoingPastASaveMarksTheSheetModifiedAndBackClearsIt) {
  Program p;
  p.write_sheets(with(FIELDS));
  // Delete, save; undo: the file holds the sheet without the field.
  ASSERT_EQ(p.run("<C-d><Esc>su<Snap><C-r><Snap><Esc>q"), 0);
  EXPECT_EQ(status_on(p.term.snapshot(0)), "C:1 L:1 T:0 O:0 *");
  EXPECT_EQ(status_on(p.term.snapshot(1)), "C:1 L:1 T:0 O:0");
  EXPECT_EQ(p.sheets(), with({{10, 1, 1, 6, 24, "city"}}));
}

TEST(UndoTest, LoadAndNewSheetStartANewHistory) {
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"Load sheet", "<C-d><Esc>ly<Down><Enter>"},
      {"New sheet", "<C-d><Esc>nyfresh<Enter>y"},
      {"Remove sheet", "<C-d><Esc>r<Down><Enter>"},
  };
  for (const auto& c : cases) {
    Program p;
    p.write_sheets(with(FIELDS) + sheet_block("other", DEFAULTS, {{3, 3, 0, 2, 24, "ab"}}));
    ASSERT_EQ(p.run(c.keys + "u<Snap><Esc>qy"), 0) << c.what;
    EXPECT_EQ(message_on(p.term.snapshot(0)), "Nothing to undo") << c.what;
  }
}

TEST(UndoTest, WhileAFieldFloatsUndoWaitsForTheMoveToEnd) {
  Program p;
  p.write_sheets(with(FIELDS));
  // "u" and Ctrl+R do nothing to a field that is being moved; once it is
  // put down, "u" takes the whole move back.
  ASSERT_EQ(p.run("m<Down><Down>u<C-r><Snap><Enter>u" + SAVE_AND_QUIT), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "");
  EXPECT_EQ(p.sheets(), with(FIELDS));
}

// The changes the layout's screens make, undone and redone by the same
// history: what the sheets file and the layout file beside it hold after a
// Save, and the modified flag. Undone, a sheet that used none of it leaves
// no layout file.
struct LayoutChange {
  const char* what;
  std::string keys;
  std::vector<FieldLine> fields;  // the sheets file's block once saved
  std::string entries;            // the sheet's entries in the layout file once saved
};

const LayoutChange LAYOUT_CHANGES[] = {
    {"a line's section", "<Esc>o<Down><Down><Enter><Up><Up><Up><Up><Up><Enter><Esc>", FIELDS,
     "line 1 report-header\n"},
    {"a line left out when empty", "<Esc>o<Down><Down><Down><Enter><Esc>", FIELDS, "hide-empty 1\n"},
    {"a group key", "<Esc>o<Down><Down><Down><Down><Enter><Down><Down><Enter><Esc>", FIELDS, "group 1 city\n"},
    {"the date's format", "<Esc>o<Down><Down><Down><Down><Down><Down><Down>DD.MM.YY<Esc>", FIELDS,
     "date-format DD.MM.YY\n"},
    {"labels across", "<Esc>o" + repeat("<Down>", 9) + "<BS>3<Down>30<Esc>", FIELDS, "across 3\nstep 30\n"},
    {"a field's number format", ON_CITY + "<Enter>f<Enter><Down><Enter><Down>2<Esc>", FIELDS,
     "field 2 11 right decimals 2\n"},
    {"a field closing up", ON_CITY + "<Enter>f<Down><Down><Down><Down><Down><Enter><Esc>", FIELDS,
     "field 2 11 close-up\n"},
    // In the sheets file a computed value stands as the literal of its words.
    {"a computed value", "<Down><Down><Enter>cc<Enter>5<Enter><Enter>",
     {{0, 0, 0, 5, 24, "Hello"}, {10, 1, 1, 6, 24, "city"}, {0, 2, 0, 5, 24, "count"}}, "field 3 1 count report\n"},
};

std::string layout_file_with(const std::string& block, const std::string& entries) {
  return "# Report layouts of the sheets in db.rs, kept by mivo_rg: see mivo_rg(1), LAYOUT FILE\nsheet *default*\n"
         "check " +
         block_check(block) + "\n" + entries;
}

TEST(UndoTest, EveryChangeOfTheReportLayoutIsUndoneAndRedone) {
  const std::string before = with(FIELDS);
  for (const LayoutChange& c : LAYOUT_CHANGES) {
    SCOPED_TRACE(c.what);
    const std::string after = with(c.fields);
    Program changed;
    changed.write_sheets(before);
    ASSERT_EQ(changed.run(c.keys + "<Snap>" + SAVE_AND_QUIT), 0);
    EXPECT_EQ(changed.sheets(), after);
    EXPECT_EQ(test::read_file(changed.base + ".rs.layout"), layout_file_with(after, c.entries));
    EXPECT_TRUE(status_on(changed.term.snapshot(0)).ends_with(" *")) << status_on(changed.term.snapshot(0));

    // Undone: not modified, so quitting asks nothing; saved, the files are
    // as they were, and no layout file is made.
    Program undone;
    undone.write_sheets(before);
    ASSERT_EQ(undone.run(c.keys + "u<Snap>" + SAVE_AND_QUIT), 0);
    EXPECT_FALSE(status_on(undone.term.snapshot(0)).ends_with(" *")) << status_on(undone.term.snapshot(0));
    EXPECT_EQ(undone.sheets(), before);
    EXPECT_FALSE(test::file_exists(undone.base + ".rs.layout"));

    Program redone;
    redone.write_sheets(before);
    ASSERT_EQ(redone.run(c.keys + "u<C-r>" + SAVE_AND_QUIT), 0);
    EXPECT_EQ(redone.sheets(), after);
    EXPECT_EQ(test::read_file(redone.base + ".rs.layout"), layout_file_with(after, c.entries));

    // Undone after the Save: the layout file keeps the saved sheet's part
    // until the sheet is saved again, and then holds none.
    Program saved_then_undone;
    saved_then_undone.write_sheets(before);
    ASSERT_EQ(saved_then_undone.run(c.keys + "<Esc>su<Snap>" + SAVE_AND_QUIT), 0);
    EXPECT_TRUE(status_on(saved_then_undone.term.snapshot(0)).ends_with(" *"));
    EXPECT_EQ(saved_then_undone.sheets(), before);
    EXPECT_EQ(test::read_file(saved_then_undone.base + ".rs.layout"),
              "# Report layouts of the sheets in db.rs, kept by mivo_rg: see mivo_rg(1), LAYOUT FILE\n");
  }
}

}  // namespace
}  // namespace mivo
