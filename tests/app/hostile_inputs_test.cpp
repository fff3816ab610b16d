// Tests of the whole program on hostile files and settings: it keeps to the screen, keeps the stored sheets, and says what went wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program.h"

namespace mivo {
namespace {

using test::FieldLine;
using test::Program;
using test::sheet_block;

// Keys that open every dialog once: new literal and database field, edit,
// copy and move, the main menu's commands with their menus, prompts and
// forms, the report and its disposition. It ends by quitting, however the
// dialogs before it went.
std::string tour() {
  // Neighbouring literals join into one string of keys. The last one gives three Escapes and a
  // confirmed quit three times over, so a dialog left open by an unexpected turn is closed and the
  // program still ends. The later rounds are spare, and EveryDialogStaysOnTheScreen expects some
  // keys to be left unread.
  return "<Right><Right><Enter>lab<Enter>"
         "<Enter>e<Enter>"
         "<Down><Enter>f<Enter><Right><Right><Enter><Enter>"
         "<Enter>f<Enter><Down><Enter><Down>7<Esc>"
         "c<Right><Enter>m<Down><Enter><Esc>"
         "<PgDn><PgDn><End><Right><Left><Home><PgUp><Up><Up>"
         "<Esc>u-9<Down>1<Down><Down><Down><Enter><Down><Esc>"
         "<Enter>lxyz<Enter><Right><Enter>e<Enter>"
         "<Esc>p<Snap>s<Snap>report<Enter>"
         "<Esc>pv<Esc>pp"
         "<Esc>nx<Enter>y"
         "<Esc>l<Down><Enter>y"
         "<Esc>r<Down><Enter>"
         "<Esc>en"
         "<Esc>u<Esc>"
         "<Esc>o<Down><Down><Enter><Down><Enter><Esc>"
         "<Esc>s"
         "<Esc><Esc><Esc>qy<Esc><Esc><Esc>qy<Esc><Esc><Esc>qy";
}

struct Case {
  const char* what;
  std::string config;
  std::string sheets;  // "" for no sheets file
};

std::vector<Case> hostile_cases() {
  // The columns reach both ends of the 16-bit range. The field at 32767 runs past the upper end
  // with its 4 cells, and the one of 32767 cells at -32768 covers columns -32768 to -2, so it
  // stops just short of the sheet.
  const std::string fields_all_over =
      sheet_block("*default*", {-30, 9999, 0, 60, 0},
                  {{9000, 10, 1, 500, 24, "name"}, {-50, 1, 0, 6, 24, "before"}, {30, 59, 0, 3, 24, "end"},
                   {32767, 0, 0, 4, 24, "last"}, {-32768, 2, 1, 32767, 24, "city"}});
  // All of these stand in column 0, on rows 0 to 59 in turn, so 166 or 167 fields lie on top of
  // each other in each row. They are bare field lines and belong to the block they are appended
  // to.
  std::string ten_thousand;
  for (int i = 0; i < 10000; ++i) ten_thousand += "0 " + std::to_string(i % 60) + " 0 1 24 [f]\n";
  return {
      {"defaults", "show-hints = 1\n", ""},
      {"zoom mode", "zoom-mode = 1\n", ""},
      {"indent and width far off the screen", "show-hints = 1\n", fields_all_over},
      {"the same in zoom mode", "zoom-mode = 1\n", fields_all_over},
      {"width 1", "show-hints = 1\n", sheet_block("*default*", {0, 1, 0, 0, 1}, {{0, 0, 0, 1, 24, "x"}})},
      {"width 0", "show-hints = 1\n", sheet_block("*default*", {4, 0, 0, 60, 0}, {{0, 0, 0, 1, 24, "x"}})},
      {"negative width", "zoom-mode = 1\n", sheet_block("*default*", {0, -5, 0, 60, 0}, {{3, 1, 1, 4, 24, "city"}})},
      {"indent 79 width 1", "show-hints = 1\n", sheet_block("*default*", {79, 1, 60, 32767, 0})},
      {"indent 200", "show-hints = 1\n", sheet_block("*default*", {200, 72, 0, 60, 0}, {{0, 0, 0, 2, 24, "ab"}})},
      {"negative page size and spacing", "show-hints = 1\n", sheet_block("*default*", {4, 72, -5, -1, 7})},
      {"10,000 fields", "show-hints = 1\n", sheet_block("*default*", {4, 72, 0, 60, 0}) + ten_thousand},
      {"bars, one border character, colours that do not parse",
       "color-background = light-black/grey\nborder-chars = #\ncolor-menutext = white/blue\n"
       "color-alert = light-\ncolor-menubar = grey/light-blue\n",
       sheet_block("*default*", {0, 78, 0, 60, 0})},
      {"configuration lines of 10,000 characters",
       "# " + std::string(10000, 'c') + "\nrg-view-command = " + std::string(10000, 'v') + "\nborder-chars = \"" +
           std::string(10000, '+') + "\"\n",
       ""},
  };
}

TEST(HostileInputsTest, EveryDialogStaysOnTheScreen) {
  for (const Case& c : hostile_cases()) {
    Program p(c.config);
    if (!c.sheets.empty()) p.write_sheets(c.sheets);
    ASSERT_EQ(p.run(tour()), 0) << c.what << "\n" << p.term.dump();
    // The clipping is tested here: a write outside the grid is counted by the test terminal even
    // when nothing on the screen looks wrong.
    EXPECT_EQ(p.term.offscreen_writes(), 0) << c.what;
    EXPECT_EQ(p.platform.error_output, "") << c.what;
    // Unread keys show that the program ended by one of the quits in the tour and not because the
    // keys ran out.
    EXPECT_EQ(p.term.keys_left() > 0, true) << c.what << ": the tour did not reach its end";
  }
}

TEST(HostileInputsTest, AOneCharacterBorderDrawsOnlyTheTopLeftCorner) {
  Program p("border-chars = #\n");
  ASSERT_EQ(p.run("<Esc><Snap><Esc><Esc>q"), 0);
  // The main menu's box: columns 30 to 52, rows 6 to 16.
  EXPECT_EQ(p.term.snapshot(0).text({6, 7, 30, 52}),
            "#                      |\n"
            "  Load sheet      [L]  |\n");
  // The bottom row of the box holds nothing but border, so with a single border character it is
  // blank over all 23 columns.
  EXPECT_EQ(p.term.snapshot(0).text({16, 16, 30, 52}), "                       |\n");
}

TEST(HostileInputsTest, ColoursThatDoNotParseAreGreyOnBlack) {
  Program p("color-background = white/blue\ncolor-menutext = light-grey\ncolor-menubar = grey/light-blue\n");
  ASSERT_EQ(p.run("<Esc><Snap><Esc><Esc>q"), 0);
  const ScreenGrid& menu = p.term.snapshot(0);
  // attr_at takes the column before the row, whereas text takes the rows first. In 0x07 the low
  // half is the foreground, grey, and the high half the background, black.
  EXPECT_EQ(menu.attr_at(0, 0), 0x07);    // background
  EXPECT_EQ(menu.attr_at(30, 6), 0x07);   // menu frame
  EXPECT_EQ(menu.attr_at(32, 7), 0x07);   // the bar on the first entry
}

TEST(HostileInputsTest, ALongConfigurationValueKeepsWhatItsBufferHolds) {
  Program p("rg-view-command = /bin/" + std::string(10000, 'v') + "\n");
  ASSERT_EQ(p.run("<Right><Enter>lx<Enter><Esc>pv<Esc>qy"), 0);
  // This has to be an ASSERT, because the next line reads runs[0].
  ASSERT_EQ(p.platform.runs.size(), 1u);
  // The value is cut to 257 characters. "/bin/" takes 5 of them, which leaves 252 of the 10,000
  // letters.
  EXPECT_EQ(p.platform.runs[0].path, "/bin/" + std::string(257 - 5, 'v'));
}

TEST(HostileInputsTest, BigAndForeignSheetsFilesKeepEveryBlockWhenAnotherSheetIsStored) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += sheet_block("sheet " + std::to_string(i), {4, 72, 0, 60, 0}, {{0, 0, 0, 1, 24, "s"}});
  std::string ten_thousand = sheet_block("big", {4, 72, 0, 60, 0});
  for (int i = 0; i < 10000; ++i) ten_thousand += std::to_string(i % 70) + " " + std::to_string(i % 60) + " 0 1 24 [f]\n";
  // 5 << 20 is 5,242,880, so this one field line is longer than 5 MB.
  const std::string five_mb = sheet_block("huge", {4, 72, 0, 60, 0}, {{0, 0, 0, 10, 24, std::string(5 << 20, 'h')}});
  // Values such as 99999 and 70000 do not fit in 16 bits. The block has to come back byte for byte
  // although another sheet is stored, so a store that rewrote it from narrower numbers would fail
  // here.
  const std::string numbers = sheet_block("numbers", {-32768, 32767, -1, 99999, -7},
                                          {{-5, 0, 9, -3, -1, "odd"}, {99999, 59, 1, 70000, 255, "name"}});
  struct Sheets {
    const char* what;
    std::string others;
  };
  const std::vector<Sheets> cases = {
      {"100 markers", hundred},
      {"10,000 fields", ten_thousand},
      {"a 5 MB line", five_mb},
      {"negative and huge numbers", numbers},
  };
  // One line ends in CR LF and the other in LF, so a store that made line ends uniform would show
  // up in the comparison.
  const std::string in_front = "written by hand\r\nbefore any block\n";
  for (const Sheets& c : cases) {
    Program p;
    // The sheet to be stored starts out as the last block. The expected file has it in front and
    // not a second time at the end, which shows that the old block is removed as well as the new
    // one written.
    p.write_sheets(in_front + c.others + sheet_block("*default*", {4, 72, 0, 60, 0}));
    ASSERT_EQ(p.run("<Right><Enter>lnew<Enter><Esc>s<Esc>l<Enter><Esc><Esc><Esc>qy"), 0) << c.what;
    EXPECT_EQ(p.term.offscreen_writes(), 0) << c.what;
    // The stored sheet goes in front of the blocks, after the lines before them.
    EXPECT_EQ(p.sheets(), in_front + sheet_block("*default*", {4, 72, 0, 60, 0}, {{1, 0, 0, 3, 24, "new"}}) + c.others)
        << c.what;
  }
}

TEST(HostileInputsTest, ASheetTooBigForThePoolOrWithTooLongATextLoadsWithTheRightMessage) {
  std::string ten_thousand = sheet_block("*default*", {4, 72, 0, 60, 0});
  for (int i = 0; i < 10000; ++i) ten_thousand += std::to_string(i % 70) + " " + std::to_string(i % 60) + " 0 1 24 [f]\n";
  // The text of the first field is too long to keep, but the short one after it must still be
  // loaded: "ok" at column 20 shows that reading went on.
  const std::string five_mb = sheet_block("*default*", {4, 72, 0, 60, 0},
                                          {{0, 0, 0, 10, 24, std::string(5 << 20, 'h')}, {20, 0, 0, 2, 24, "ok"}});
  struct Load {
    std::string sheets;
    std::string message;
    std::string line0;  // sheet columns 0 to 24 of the first window row
  };
  // The two failures end differently. Too many fields clear the whole sheet, so the row is 25
  // blanks; a text that cannot be kept costs only its own field, so 20 blanks and "ok" remain.
  const std::vector<Load> cases = {
      {ten_thousand, "Corrupt sheet (cleared)", std::string(25, ' ')},
      {five_mb, "Not enough memory to save string", std::string(20, ' ') + "ok   "},
  };
  for (const Load& c : cases) {
    Program p;
    p.write_sheets(c.sheets);
    ASSERT_EQ(p.run("<Snap><Esc>q"), 0);
    EXPECT_EQ(test::message_on(p.term.snapshot(0)), c.message);
    // Screen columns 4 to 28 show sheet columns 0 to 24, and text ends each row with a bar and a
    // line feed.
    EXPECT_EQ(p.term.snapshot(0).text({2, 2, 4, 28}), c.line0 + "|\n") << c.message;
  }
}

// A database whose names and values hold escape sequences, control bytes and
// bytes 128 to 255.
void write_hostile_database(const Program& p) {
  // A terminal that obeyed these bytes would clear its screen at ESC [2J and change its title at
  // ESC ]0; up to BEL. Here they are ordinary data for names and values.
  test::write_database(p.base, test::DatabaseSpec{.fields = {"\x1b[2J", "\x07\x9b\xff"},
                                                  .records = {{"\x1b]0;t\x07", "\x0e\x8f"}}});
}

TEST(HostileInputsTest, HostileNamesAndValuesReachTheCellsAndTheReportAsTheyAre) {
  Program p("rg-add-cr = 0\n");
  write_hostile_database(p);
  // A database field of length 6 with the first name, a literal with an ESC.
  ASSERT_EQ(p.run("<Enter>f<Snap><Enter><Right><Right><Right><Right><Right><Right><Enter><Enter>"
                  "<Down><Enter>l<C-v><Esc>x<Enter><Snap><Esc>pf<Esc>qy"),
            0);
  EXPECT_EQ(p.term.offscreen_writes(), 0);
  // Every byte reaches its cell as its PC glyph: ESC an arrow, BEL a bullet,
  // 0x9B a cent sign, 0xFF a no-break space.
  const ScreenGrid& names = p.term.snapshot(0);
  // The list of fields shows both names, one to a row. The second has 3 bytes, so a blank fills
  // the fourth column.
  EXPECT_EQ(names.text({3, 4, 6, 9}), "\u2190[2J|\n\u2022\u00A2\u00A0 |\n");
  const ScreenGrid& sheet = p.term.snapshot(1);
  EXPECT_EQ(sheet.text({2, 3, 4, 10}), "\u2190[2J   |\n\u2190x     |\n");
  EXPECT_EQ(sheet.char_at(4, 3), U'\u2190');
  // The sheet on screen shows the field's name, but the report prints the record's value, whose 6
  // bytes just fill the field's length. The four blanks are the indent, and with rg-add-cr at 0
  // the lines end in LF alone.
  EXPECT_EQ(test::read_file(p.base + ".rpt"), "    \x1b]0;t\x07\n    \x1bx\n\f");
}

TEST(HostileInputsTest, DatabaseHeadersItCannotHoldEndTheStart) {
  struct Header {
    const char* what;
    std::string bytes;
  };
  // Bytes 6 and 7 of the header hold the number of fields as two digits. The block is built for
  // three names and then made to claim 16; the next one gets a letter in place of its second
  // digit.
  std::string sixteen = test::header_block({"a", "b", "c"});
  sixteen.replace(6, 2, "16");
  std::string letters = test::header_block({"a"});
  letters.replace(6, 2, "1x");
  std::string no_lf = std::string(1024, 'x');
  const std::vector<Header> cases = {
      {"16 fields claimed, 3 lines", sixteen},
      {"a count that is not two digits", letters},
      {"no line end at all", no_lf},
  };
  for (const Header& c : cases) {
    Program p;
    test::write_file(p.base + ".db", c.bytes);
    // No keys are given, as the program must end with status 1 before it reads one.
    EXPECT_EQ(p.run(""), 1) << c.what;
    EXPECT_EQ(p.platform.error_output, "MIVO_RG: corrupt database\r\n") << c.what;
  }
}

TEST(HostileInputsTest, ShortIndexesAndMissingRecordsStopTheReportWithTheirMessage) {
  struct Index {
    const char* what;
    std::string bytes;
    std::string message;
    bool disposition;
    std::string report;
  };
  // One index entry takes 32 bytes. With 31 the first read fails and nothing is printed; with 33
  // the first record is printed and the odd byte then stops the report.
  const std::string one = test::index_bytes({1});
  const std::vector<Index> cases = {
      {"an empty index", "", "", true, ""},
      {"31 bytes", one.substr(0, 31), "Index read error", false, ""},
      // The page begun is ended, also after a failure.
      {"33 bytes", one + "k", "Index read error", false, "    Hansen\n\f"},
      {"a record beyond the file", test::index_bytes({1, 9, 2}), "Database read error", false, "    Hansen\n\f"},
      {"record number 65535", test::index_bytes({65535}), "Database read error", false, ""},
  };
  for (const Index& c : cases) {
    Program p("rg-add-cr = 0\n");
    p.write_sheets(sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 1, 6, 24, "name"}}));
    test::write_file(p.base + ".x", c.bytes);
    // The snapshot is taken right after the print command, so it holds either the disposition menu
    // or the message, before the next key can change the screen.
    ASSERT_EQ(p.run("<Esc>p<Snap>f<Esc>q"), 0) << c.what;
    const ScreenGrid& after = p.term.snapshot(0);
    // The menu counts as open when its View entry stands in row 10. An empty index is no error:
    // the report is empty and the menu still comes up.
    const bool menu = after.text({10, 10, 33, 50}) == "View           [V]|\n";
    EXPECT_EQ(menu, c.disposition) << c.what << "\n" << after.dump();
    if (!c.disposition) {
      EXPECT_EQ(test::message_on(after), c.message) << c.what;
    }
    EXPECT_EQ(test::read_file(p.base + ".rpt"), c.report) << c.what;
  }
}

}  // namespace
}  // namespace mivo
