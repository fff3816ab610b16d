// Tests for the sheet commands of the main menu, through the whole program.
#include "app/sheet_file_commands.h"

#include <gtest/gtest.h>

#include "support/faulty_files.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::FieldLine;
using test::hint_on;
using test::message_on;
using test::Program;
using test::sheet_block;

// The settings stand in the order of the setup form: indent, width, spacing, page size, repeat
// records. The last one is inverted: 0 is shown there as "Yes", and switching it to "No" stores 1.
const std::vector<int> DEFAULTS = {4, 72, 0, 60, 0};

TEST(SheetCommandsTest, StartUpLoadsTheDefaultSheet) {
  Program p;
  p.write_sheets(sheet_block("labels", {2, 50, 1, 20, 1}, {{0, 0, 0, 5, 24, "Other"}}) +
                 sheet_block("*default*", {6, 60, 0, 30, 0}, {{3, 1, 1, 8, 24, "city"}, {0, 0, 0, 4, 24, "Dear"}}));
  EXPECT_EQ(p.run("<Snap><Esc>q"), 0);
  const ScreenGrid& shot = p.term.snapshot(0);
  EXPECT_EQ(shot.text({1, 3, 0, 20}), "           *default* |\n"
                                      "      Dear           |\n"
                                      "         city        |\n");
}

TEST(SheetCommandsTest, WithoutADefaultSheetTheEditorStartsEmpty) {
  Program p;
  p.write_sheets(sheet_block("labels", {2, 50, 1, 20, 1}, {{0, 0, 0, 5, 24, "Other"}}));
  EXPECT_EQ(p.run("<Snap><Esc>q"), 0);
  // The name starts five columns right of the indent. Column 9 here therefore also shows that the
  // indent is the default 4, not the 2 of "labels".
  EXPECT_EQ(p.term.snapshot(0).text({1, 2, 0, 20}), "         *default*   |\n"
                                                    "                     |\n");
  EXPECT_EQ(p.term.snapshot(0).text({21, 21, 4, 20}), "C:1 L:1 T:0 O:0  |\n");
}

TEST(SheetCommandsTest, ACorruptDefaultSheetSaysSoUntilTheFirstKey) {
  Program p;
  // Three settings where a whole block has five make the sheet corrupt.
  p.write_sheets(sheet_block("*default*", {4, 72, 0}));
  EXPECT_EQ(p.run("<Snap><Down><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Corrupt sheet (cleared)");
  EXPECT_EQ(p.term.snapshot(1).text({21, 21, 4, 20}), "C:1 L:2 T:0 O:0  |\n");
}

TEST(SheetCommandsTest, SaveStoresTheSheetFirstAndKeepsTheOthers) {
  Program p;
  std::string other = sheet_block("labels", {2, 50, 1, 20, 1}, {{0, 0, 0, 5, 24, "Other"}});
  p.write_sheets(other);
  // A literal "Hi" at column 2 of line 1, then Save.
  EXPECT_EQ(p.run("<Down><Right><Right><Enter>lHi<Enter><Esc>s<Esc>q"), 0);
  EXPECT_EQ(p.sheets(), sheet_block("*default*", DEFAULTS, {{2, 1, 0, 2, 24, "Hi"}}) + other);
  // After a store the work file holds what the sheet file held before it, which here is the
  // "labels" block alone.
  EXPECT_EQ(p.work_file(), other);
}

// The script passes three stages in a fixed order: the abandon question, which comes only when the
// sheet has changes, then the name prompt, then the choice between copying and clearing. Each has
// its own snapshot in the first half.
TEST(SheetCommandsTest, NewSheetCopiesOrClearsAndIsStoredAtOnce) {
  Program copied;
  copied.write_sheets(sheet_block("*default*", DEFAULTS, {{0, 0, 0, 3, 24, "abc"}}));
  EXPECT_EQ(copied.run("<Right><Right><Right><Right><Enter>lxyz<Enter>"  // a change: the abandon question comes
                       "<Esc>n<Snap>y<Snap>letters<Enter><Snap>y<Esc>q"),
            0);
  // Answering "lose changes" gives up the change for the old sheet only. The copy is made from the
  // editor, so "letters" gets the unsaved "xyz", while "*default*" keeps just its stored "abc".
  // The field added last is written first.
  EXPECT_EQ(copied.sheets(),
            sheet_block("letters", DEFAULTS, {{4, 0, 0, 3, 24, "xyz"}, {0, 0, 0, 3, 24, "abc"}}) +
                sheet_block("*default*", DEFAULTS, {{0, 0, 0, 3, 24, "abc"}}));
  EXPECT_EQ(copied.term.snapshot(0).text({9, 12, 32, 51}), "                    |\n"
                                                           "  [Y] lose changes  |\n"
                                                           "  [N] keep changes  |\n"
                                                           "                    |\n");
  // The name prompt opens empty, with the cursor in its first cell at column 8.
  EXPECT_EQ(copied.term.snapshot(1).text({1, 1, 7, 40}), " " + std::string(30, ' ') + "   |\n");
  EXPECT_EQ(copied.term.snapshot(1).attr_at(8, 1), 0x6F);
  EXPECT_EQ(copied.term.snapshot(1).cursor_column, 8);
  EXPECT_EQ(copied.term.snapshot(2).text({9, 12, 32, 53}), "                      |\n"
                                                           "  [Y] Copy fields     |\n"
                                                           "  [N] Clear sheet     |\n"
                                                           "                      |\n");

  Program cleared;
  EXPECT_EQ(cleared.run("<Enter>lab<Enter><Esc>nyfresh<Enter>n<Esc>q"), 0);
  // The old sheet was never saved, so no "*default*" block appears beside "fresh", and the literal
  // "ab" is gone with it.
  EXPECT_EQ(cleared.sheets(), sheet_block("fresh", DEFAULTS));
  EXPECT_EQ(cleared.work_file(), "");
}

// The new sheet cannot be stored: its name is not offered for loading or
// removing, and quitting asks before its changes are lost.
TEST(SheetCommandsTest, ANewSheetWhoseStoreFailsIsNotListedAndStaysModified) {
  Program p;
  p.write_sheets(sheet_block("*default*", DEFAULTS));
  PosixFiles disk;
  test::FaultyFiles files(disk);
  // Faults are limited to this one path, so the database and the sheet file itself are still read
  // normally.
  files.only_for(p.base + ".rs+");
  files.fail(test::FileOp::create, 1);
  p.platform.use_files(files);
  EXPECT_EQ(p.run("<Esc>nyfresh<Enter>n<Snap><Esc>r<Snap><Esc><Esc>q<Snap>y"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "failed to create sheet file");
  // The menu of the sheets to remove holds one name.
  EXPECT_EQ(p.term.snapshot(1).text({2, 5, 4, 20}), "                 |\n"
                                                    "  *default*      |\n"
                                                    "                 |\n"
                                                    "                 |\n");
  EXPECT_NE(p.term.snapshot(2).text({9, 12, 32, 51}).find("[Y] lose changes"), std::string::npos);
  // A store that cannot create its ".rs+" file must leave the sheet file exactly as it was.
  EXPECT_EQ(p.sheets(), sheet_block("*default*", DEFAULTS));
}

TEST(SheetCommandsTest, NewSheetRefusesTakenNamesAndControlCharacters) {
  Program p;
  p.write_sheets(sheet_block("Taken", DEFAULTS));
  // "Taken" again, then "taken", which differs by case and is accepted.
  EXPECT_EQ(p.run("<Esc>nTaken<Enter><Snap><Enter><Snap><Home><Del>t<Enter>n<Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Name already in use -- press [ENTER]");
  EXPECT_EQ(p.term.snapshot(1).text({1, 1, 8, 13}), "Taken |\n");  // the prompt opens again with the text
  EXPECT_EQ(p.sheets(), sheet_block("taken", DEFAULTS) + sheet_block("Taken", DEFAULTS));

  Program q;
  // <C-v> makes the prompt take the following <C-j> as a character of the name instead of acting
  // on it. After the refusal one <Esc> leaves the reopened prompt and the next opens the menu.
  EXPECT_EQ(q.run("<Esc>nab<C-v><C-j>c<Enter><Snap><Enter><Esc><Esc>q"), 0);
  EXPECT_EQ(message_on(q.term.snapshot(0)), "No control characters in a name -- press [ENTER]");
  EXPECT_FALSE(test::file_exists(q.base + ".rs"));
}

TEST(SheetCommandsTest, NewSheetEscapeOrEmptyNameChangesNothing) {
  Program p;
  // The prompt is left in two ways: by <Esc>, and by <Enter> after <C-u> has wiped the "x".
  // Neither may store a sheet, even though "lose changes" was answered before.
  EXPECT_EQ(p.run("<Enter>lab<Enter><Esc>ny<Esc><Esc>nyx<C-u><Enter><Esc>qy"), 0);
  EXPECT_FALSE(test::file_exists(p.base + ".rs"));
}

TEST(SheetCommandsTest, NewSheetIsRefusedWhenSixteenSheetsExist) {
  Program p;
  std::string blocks;
  // The names run from "s0" to "s15", which fills the file to the limit of 16.
  for (int i = 0; i < 16; ++i) blocks += sheet_block("s" + std::to_string(i), DEFAULTS);
  p.write_sheets(blocks);
  // The refusal comes straight after "n", before a name is asked for.
  EXPECT_EQ(p.run("<Esc>n<Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Too many sheets for this database");
  EXPECT_EQ(p.sheets(), blocks);
}

TEST(SheetCommandsTest, LoadChoosesFromTheListAndAsksBeforeLosingChanges) {
  Program p;
  p.write_sheets(sheet_block("*default*", DEFAULTS) +
                 sheet_block("phones", {0, 40, 0, 60, 0}, {{1, 2, 1, 10, 8, "phone"}}));
  // Snapshot 0 catches the abandon question, 1 the list and 2 the loaded sheet. <Down> moves from
  // "*default*" to "phones", as the list follows the order of the file.
  EXPECT_EQ(p.run("<Enter>lx<Enter><Esc>l<Snap>y<Snap><Down><Enter><Snap><Esc>q"), 0);
  EXPECT_EQ(p.term.snapshot(1).text({2, 5, 7, 21}), "               |\n"
                                                    "  *default*    |\n"
                                                    "  phones       |\n"
                                                    "               |\n");
  EXPECT_EQ(hint_on(p.term.snapshot(1)), "Select sheet to load from the menu");
  const ScreenGrid& loaded = p.term.snapshot(2);
  EXPECT_EQ(loaded.text({1, 4, 0, 14}), "     phones    |\n"
                                        "               |\n"
                                        "               |\n"
                                        " phone         |\n");
  // Nothing was stored.
  EXPECT_EQ(p.sheets(), sheet_block("*default*", DEFAULTS) +
                            sheet_block("phones", {0, 40, 0, 60, 0}, {{1, 2, 1, 10, 8, "phone"}}));
}

TEST(SheetCommandsTest, ALoadThatFindsACorruptSheetSaysSoOnTheNextScreen) {
  Program p;
  p.write_sheets(sheet_block("*default*", DEFAULTS) + sheet_block("broken", {1, 2}));
  EXPECT_EQ(p.run("<Esc>l<Down><Enter><Snap><Right><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Corrupt sheet (cleared)");
  // The corrupt sheet keeps its name but not its settings: the name at column 9 means indent 4,
  // although the block gave 1.
  EXPECT_EQ(p.term.snapshot(0).text({1, 1, 0, 16}), "         broken  |\n");
  EXPECT_EQ(p.term.snapshot(1).text({21, 21, 4, 20}), "C:2 L:1 T:0 O:0  |\n");
}

TEST(SheetCommandsTest, LoadAndRemoveWithNoSheets) {
  Program p;
  // Both commands answer with a message instead of an empty list, each in its own wording. The
  // next <Esc> then opens the main menu directly.
  EXPECT_EQ(p.run("<Esc>l<Snap><Esc>r<Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "No sheets defined for this database");
  EXPECT_EQ(message_on(p.term.snapshot(1)), "No sheets defined");
}

TEST(SheetCommandsTest, RemoveDropsAnotherSheetButNotTheOneInTheEditor) {
  Program p;
  std::string def = sheet_block("*default*", DEFAULTS);
  std::string labels = sheet_block("labels", {2, 50, 1, 20, 1});
  p.write_sheets(def + labels);
  // The first <Enter> picks "*default*", which is open in the editor and so is refused. The second
  // round moves down to "labels" and removes it without a question.
  EXPECT_EQ(p.run("<Esc>r<Enter><Snap><Esc>r<Down><Enter><Esc>r<Snap><Esc><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Cannot delete sheet in editor");
  EXPECT_EQ(p.sheets(), def);
  // Removing rewrites the file as a store does, so the work file still holds both blocks from
  // before.
  EXPECT_EQ(p.work_file(), def + labels);
  // The list lost the name too.
  EXPECT_EQ(p.term.snapshot(1).text({2, 4, 4, 18}), "               |\n"
                                                    "  *default*    |\n"
                                                    "               |\n");
}

TEST(SheetCommandsTest, EraseFieldsClearsTheSheetButNotTheFile) {
  Program p;
  std::string stored = sheet_block("*default*", {2, 50, 1, 20, 1}, {{0, 0, 0, 3, 24, "abc"}});
  p.write_sheets(stored);
  EXPECT_EQ(p.run("<Right><Right><Right><Enter>lx<Enter><Esc>e<Snap>y<Snap><Esc>q"), 0);
  EXPECT_EQ(p.term.snapshot(0).text({9, 12, 32, 50}), "                   |\n"
                                                      "  [Y] erase sheet  |\n"
                                                      "  [N] keep sheet   |\n"
                                                      "                   |\n");
  EXPECT_EQ(hint_on(p.term.snapshot(0)), "About to erase all fields on the sheet");
  // Settings back to their defaults, no fields, not modified: quitting asks nothing.
  EXPECT_EQ(p.term.snapshot(1).text({21, 21, 4, 20}), "C:1 L:1 T:0 O:0  |\n");
  EXPECT_EQ(p.term.keys_left(), 0u);
  EXPECT_EQ(p.sheets(), stored);
}

TEST(SheetCommandsTest, ASheetClearedToTheDefaultIndentLeavesNothingLeftOfIt) {
  // The stored sheet has an indent of 2; erasing it, or a new sheet that
  // starts empty, go back to 4, and the two columns in between must not keep
  // what the old sheet and status line showed there.
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"erase fields", "<Esc>ey<Snap><Esc>q"},
      {"new sheet, cleared", "<Esc>nfresh<Enter>n<Snap><Esc>q"},
  };
  for (const auto& c : cases) {
    Program p;
    p.write_sheets(sheet_block("*default*", {2, 50, 1, 20, 1}, {{0, 0, 0, 3, 24, "abc"}}));
    EXPECT_EQ(p.run(c.keys), 0) << c.what;
    const ScreenGrid& shot = p.term.snapshot(0);
    EXPECT_EQ(shot.text({2, 2, 0, 8}), "         |\n") << c.what << "\n" << shot.text({0, 24, 0, 79});
    EXPECT_EQ(shot.text({21, 21, 0, 20}), "    C:1 L:1 T:0 O:0  |\n") << c.what;
    // Text alone cannot reveal a leftover colour under blanks, so the attributes are compared too.
    // Each is mapped to a letter: columns 0 to 3, left of the indent, must have 0x1F, and the
    // change to 0x78 must come exactly at column 4.
    EXPECT_EQ(shot.attrs({2, 2, 0, 4}, {{0x1F, '.'}, {0x78, '#'}}), "....#|\n") << c.what;
  }
}

TEST(SheetCommandsTest, SetupShowsTheFormAndTakesItsValues) {
  Program p;
  EXPECT_EQ(p.run("<Esc>u<Snap>8<Down>70<Down>2<Down>30<Down><Enter><Down><Enter><Down><Enter><Snap>"
                  "<Esc>s<Esc>qy"),
            0);
  const ScreenGrid& form = p.term.snapshot(0);
  EXPECT_EQ(form.text({6, 16, 22, 57}), "                                    |\n"
                                        "     Sheet Setup                    |\n"
                                        "                                    |\n"
                                        "     Indent (columns)       4       |\n"
                                        "     Width (columns)        72      |\n"
                                        "     Spacing (lines)        0       |\n"
                                        "     Page size (lines)      60      |\n"
                                        "     Repeat records         Yes     |\n"
                                        "                                    |\n"
                                        "               [Done]               |\n"
                                        "                                    |\n");
  EXPECT_EQ(hint_on(form), "Edit sheet settings: [Up/Down]=select, [ENTER]=change");
  // The indent is pre-filled in the editing bar; the other values in the form's colours.
  EXPECT_EQ(form.attrs({9, 10, 50, 52}, {{0x6F, 'B'}, {0x3F, 'm'}}), "BBB|\nmmm|\n");
  // The values are stored in the order of the form's rows.
  EXPECT_EQ(p.sheets(), sheet_block("*default*", {8, 70, 2, 30, 1}));
}

// Values are judged one at a time, and a refused one falls back to what the sheet had while the
// others are still taken. In the case "1<Down>99" the indent stays 4, since 1 + 99 exceeds 80, yet
// the width 99 is stored.
TEST(SheetCommandsTest, SetupRefusesOutOfRangeValues) {
  const struct {
    const char* keys;  // typed into the form, which starts on the indent
    std::vector<int> stored;
    bool warning;
  } cases[] = {
      {"10", {4, 72, 0, 60, 0}, true},                 // 10 + 72 exceeds 80
      {"8", {8, 72, 0, 60, 0}, false},                 // 80 does not
      {"0<Down>99", {0, 99, 0, 60, 0}, false},         // a wide sheet needs indent 0
      {"1<Down>99", {4, 99, 0, 60, 0}, true},
      {"<Down><Down>61", {4, 72, 0, 60, 0}, true},     // spacing above 60
      {"<Down><Down>60<Down>0", {4, 72, 60, 0, 0}, false},
      {"<Down><Down><Down>-1", {4, 72, 0, 60, 0}, true},
      {"ab<Down>cd<Down>ef<Down>gh", {0, 0, 0, 0, 0}, false},  // no digits read as 0
      {"-5", {-5, 72, 0, 60, 0}, false},               // negative indents are taken
  };
  for (const auto& c : cases) {
    Program p;
    // <Esc> closes the form and takes its values just as [Done] does. Saving afterwards makes the
    // result readable from the sheet file.
    ASSERT_EQ(p.run(std::string("<Esc>u") + c.keys + "<Esc><Snap><Esc>s<Esc>qy"), 0) << c.keys;
    EXPECT_EQ(p.sheets(), sheet_block("*default*", c.stored)) << c.keys;
    std::string message_row = p.term.snapshot(0).row_text(21);
    // The comparison works both ways: the warning must appear when a value was refused and must be
    // absent when all were taken.
    EXPECT_EQ(message_row.find("Warning: out-of-range values ignored") != std::string::npos, c.warning)
        << c.keys << "\n" << message_row;
  }
}

TEST(SheetCommandsTest, SetupShowsNegativeValuesInTheirUnsignedForm) {
  Program p;
  p.write_sheets(sheet_block("*default*", {-5, 72, 0, 60, 0}));
  EXPECT_EQ(p.run("<Esc>u<Snap><Esc><Esc>qy"), 0);
  // 65531 in a field of three cells: the view shows its end and the cursor after it.
  EXPECT_EQ(p.term.snapshot(0).text({9, 9, 45, 53}), "     31  |\n");
}

}  // namespace
}  // namespace mivo
