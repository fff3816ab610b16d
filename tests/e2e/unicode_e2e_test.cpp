// The real programs on real Unicode text: a UTF-8 CSV file imported, shown
// and printed in cells, accents typed, PC data shown by its glyphs, and the
// same screens outside a UTF-8 locale as question marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/demo_folder.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::keys_then;
using test::TempDir;
using test::TmuxSession;
using test::wait_for_file;

const std::map<std::string, std::string> UTF8_LOCALE{{"LANG", "C.UTF-8"}};
const std::map<std::string, std::string> NO_LOCALE{};
constexpr const char* EDITOR_HINT = test::DemoFolder::EDITOR_HINT;

// Accented Latin, CJK, a combining diaeresis (on the "e" of Zoe) and a
// three-byte letter in a field name.
const std::string CSV =
    "Name,Stra\u00DFe,\u90FD\u5E02\n"
    "M\u00FCller,Hauptstra\u00DFe 5,\u6771\u4EAC\n"
    "\u5C71\u7530\u592A\u90CE,Ginza 1,\u5927\u962A\n"
    "Zoe\u0308 \u00D1\u00FA\u00F1ez,Calle 7,Z\u00FCrich\n";

// Line 0: the three fields filled and trimmed, then a literal; line 1: the
// name trimmed only, so that what follows it moves left when it is cut short.
const std::string SHEET = test::sheet_block("*default*", {2, 72, 0, 60, 0},
                                            {{0, 0, 1, 8, 24, "Name"},
                                             {9, 0, 1, 10, 24, "Stra\u00DFe"},
                                             {20, 0, 1, 5, 24, "\u90FD\u5E02"},
                                             {25, 0, 0, 1, 24, "|"},
                                             {0, 1, 1, 5, 16, "Name"},
                                             {5, 1, 0, 1, 24, "<"}});

// A scratch folder for mivo_rg on the database "db" with "mivo.cfg" (LF
// line ends), run in tmux.
struct Folder {
  Folder() { test::write_file(dir.file("mivo.cfg"), "rg-add-cr = 0\n"); }

  void start(TmuxSession& tmux, const std::map<std::string, std::string>& env,
             const std::string& term = "tmux-256color") const {
    tmux.start({MIVO_RG_BINARY, "db", "mivo.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"), term, env);
    ASSERT_TRUE(tmux.wait_for_text(EDITOR_HINT)) << tmux.last_capture();
  }

  // Starts a literal on the empty cell under the cursor and types the text.
  void type_literal(TmuxSession& tmux, const std::string& text) const {
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Select field type"));
    ASSERT_TRUE(keys_then(tmux, {"l"}, "Enter literal text"));
    tmux.send_text(text);
  }

  void save(TmuxSession& tmux) const {
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
    ASSERT_TRUE(keys_then(tmux, {"s"}, EDITOR_HINT));
  }

  // Prints the report and keeps it.
  void print(TmuxSession& tmux) const {
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
    ASSERT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
    ASSERT_TRUE(keys_then(tmux, {"f"}, "Report kept in .rpt file"));
  }

  // Quits, losing the changes when asked; the program must end with 0 and
  // nothing on standard error.
  void quit(TmuxSession& tmux) const {
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Quit to Mivo    [Q]"));
    tmux.send_keys({"q"});
    bool asked = false;
    tmux.wait_for([&](const std::string& screen) {
      asked = screen.find("[Y] lose changes") != std::string::npos;
      return asked || std::filesystem::exists(dir.file("rc"));
    });
    if (asked) tmux.send_keys({"y"});
    EXPECT_EQ(wait_for_file(dir.file("rc")), "0\n");
    EXPECT_EQ(test::read_file(dir.file("err")), "");
  }

  std::string file(const std::string& name) const { return test::read_file(dir.file(name)); }

  TempDir dir;
};

// The folder with the CSV file made into the database by the real
// mivo_mkdb, and the sheet above.
struct ImportedFolder : Folder {
  ImportedFolder() {
    test::write_file(dir.file("people.csv"), CSV);
    test::CommandResult made = test::run_shell(test::shell_quote(MIVO_MKDB_BINARY) + " " +
                                               test::shell_quote(dir.file("people.csv")) + " " +
                                               test::shell_quote(dir.file("db")) + " 2>&1");
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(made.output, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 3 fields, 3 records, 3 tagged\n");
    test::write_file(dir.file("db.rs"), SHEET);
  }
};

// A database of PC program's data, none of its bytes part of valid UTF-8:
// 0x94 is "o" with diaeresis, 0xE1 sharp s, 0x9A and 0x81 "U" and "u" with
// diaeresis; and a sheet of its one field.
struct PcFolder : Folder {
  PcFolder() {
    const std::string name = "Gr\x94\xe1" "e";
    test::write_database(dir.file("db"), test::DatabaseSpec{.fields = {name}, .records = {{"K\x94ln \x9a\x81"}}});
    test::write_file(dir.file("db.rs"), test::sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 1, 9, 24, name}}));
  }
};

// A database of one field and the records.
struct PlainFolder : Folder {
  explicit PlainFolder(const std::vector<std::vector<std::string>>& records) {
    test::write_database(dir.file("db"), test::DatabaseSpec{.fields = {"name"}, .records = records});
  }
};

// Whether row r of the last capture begins with the text, byte for byte.
::testing::AssertionResult row_begins(const TmuxSession& tmux, int r, const std::string& text) {
  const std::string row = TmuxSession::row(tmux.last_capture(), r);
  if (row.substr(0, text.size()) == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << r << " is \"" << row << "\", not \"" << text << "...\" on:\n"
                                       << tmux.last_capture();
}

bool ascii_only(const std::string& capture) {
  return std::all_of(capture.begin(), capture.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b == '\n' || (b >= 0x20 && b < 0x7F);
  });
}

TEST(UnicodeE2E, AnImportedCsvFileIsShownAndPrintedInCells) {
  ImportedFolder folder;
  TmuxSession tmux;
  folder.start(tmux, UTF8_LOCALE);
  // The names on the sheet, each padded to its length in cells.
  const std::string sheet_row = "  Name     Stra\u00DFe     \u90FD\u5E02 |";
  EXPECT_TRUE(row_begins(tmux, 2, sheet_row));
  // The field-name menu, as wide as its widest name in cells.
  ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Down", "Enter"}, "Select field type"));
  ASSERT_TRUE(keys_then(tmux, {"f"}, "Select field name"));
  const std::string menu_row = "    \u90FD\u5E02    ";
  EXPECT_TRUE(row_begins(tmux, 5, menu_row));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, EDITOR_HINT));
  folder.print(tmux);
  folder.quit(tmux);

  // Every column lines up by cells: a wide character that would run past a
  // field's end is left out and filled with a blank; without fill the rest
  // of the line moves left.
  EXPECT_EQ(folder.file("db.rpt"),
            "  M\u00FCller   Hauptstra\u00DF \u6771\u4EAC |\n"
            "  M\u00FClle<\n"
            "  \u5C71\u7530\u592A\u90CE Ginza 1    \u5927\u962A |\n"
            "  \u5C71\u7530<\n"
            "  Zoe\u0308 \u00D1\u00FA\u00F1e Calle 7    Z\u00FCric|\n"
            "  Zoe\u0308 \u00D1<\n"
            "\f");
}

TEST(UnicodeE2E, ALiteralTypedWithAccentsIsStoredAndPrintedAsUtf8) {
  PlainFolder folder({{"a"}, {"b"}});
  TmuxSession tmux;
  folder.start(tmux, UTF8_LOCALE);
  const std::string literal = "Gr\u00FC\u00DFe, \u65E5\u672C \u20AC\u2014!";
  folder.type_literal(tmux, literal);
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, EDITOR_HINT));
  EXPECT_TRUE(row_begins(tmux, 2, "    " + literal));
  folder.save(tmux);
  folder.print(tmux);
  folder.quit(tmux);
  // Its length is its cells: 6 + 1 + 4 + 1 + 3.
  EXPECT_EQ(folder.file("db.rs"), test::sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 0, 15, 24, literal}}));
  EXPECT_EQ(folder.file("db.rpt"), "    " + literal + "\n    " + literal + "\n\f");
}

TEST(UnicodeE2E, PcBytesShowAsTheirGlyphsAndArePrintedUnchanged) {
  PcFolder folder;
  TmuxSession tmux;
  folder.start(tmux, UTF8_LOCALE);
  const std::string shown = "    Gr\u00F6\u00DFe    ";
  EXPECT_TRUE(row_begins(tmux, 2, shown));
  folder.print(tmux);
  folder.quit(tmux);
  EXPECT_EQ(folder.file("db.rpt"), "    K\x94ln \x9a\x81  \n\f");
}

// Backspace as the terminal sends it, DEL or BS, whatever the terminal
// description says and in either locale.
TEST(UnicodeE2E, BackspaceDeletesInEveryLocaleAndTerminalType) {
  struct Case {
    const char* term;
    bool utf8;
    const char* key;  // tmux's name: BSpace sends DEL, C-h sends BS
  };
  const Case cases[] = {
      {"vt100", true, "BSpace"},        {"vt100", false, "BSpace"},       {"vt100", true, "C-h"},
      {"tmux-256color", true, "BSpace"}, {"tmux-256color", false, "C-h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.utf8 ? " C.UTF-8 " : " no locale ") + c.key);
    PlainFolder folder({{"a"}});
    TmuxSession tmux;
    folder.start(tmux, c.utf8 ? UTF8_LOCALE : NO_LOCALE, c.term);
    folder.type_literal(tmux, "abcd");
    ASSERT_TRUE(tmux.wait_for_text("abcd")) << tmux.last_capture();
    tmux.send_keys({c.key});
    tmux.send_keys({c.key});
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, EDITOR_HINT));
    EXPECT_TRUE(row_begins(tmux, 2, "    ab  "));
    folder.quit(tmux);
  }
}

TEST(UnicodeE2E, OutsideAUtf8LocaleEveryCharacterBeyondAsciiShowsAsQuestionMarks) {
  ImportedFolder folder;
  TmuxSession tmux;
  folder.start(tmux, NO_LOCALE);
  // A question mark in each cell of each character: two for a wide one.
  const std::string sheet_row = "  Name     Stra?e     ???? |";
  EXPECT_TRUE(row_begins(tmux, 2, sheet_row));
  EXPECT_TRUE(ascii_only(tmux.capture())) << tmux.last_capture();
  // A character typed arrives as its bytes and is stored as they came.
  tmux.send_keys({"Down", "Down", "Down"});
  folder.type_literal(tmux, "\u00E9t\u00E9");
  ASSERT_TRUE(tmux.wait_for_text("?t?")) << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, EDITOR_HINT));
  EXPECT_TRUE(ascii_only(tmux.capture())) << tmux.last_capture();
  folder.save(tmux);
  folder.quit(tmux);
  EXPECT_NE(folder.file("db.rs").find("0 3 0 3 24 [\u00E9t\u00E9]\n"), std::string::npos) << folder.file("db.rs");

  PcFolder pc_folder;
  TmuxSession pc;
  pc_folder.start(pc, NO_LOCALE);
  EXPECT_TRUE(row_begins(pc, 2, "    Gr??e    "));
  EXPECT_TRUE(ascii_only(pc.capture())) << pc.last_capture();
  pc_folder.quit(pc);
}

// Whether the pane's cursor comes to "column row" within a few seconds.
bool cursor_comes_to(TmuxSession& tmux, const std::string& where) {
  for (int i = 0; i < 100; ++i) {
    if (tmux.display("#{cursor_x} #{cursor_y}") == where) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A syllable with its vowel sign, an emoji sequence and a flag: one
// character of two cells each, for the terminal, the fill and the cursor alike.
const std::string CLUSTERS = "\u0915\u093F\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4";

TEST(UnicodeE2E, ClustersTakeTheCellsTheTerminalDrawsThemIn) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "C.UTF-8" : "no locale");
    Folder folder;
    test::write_database(folder.dir.file("db"), test::DatabaseSpec{.fields = {CLUSTERS}, .records = {{CLUSTERS}}});
    test::write_file(folder.dir.file("db.rs"),
                     test::sheet_block("*default*", {4, 72, 0, 60, 0},
                                       {{0, 0, 1, 10, 8, CLUSTERS}, {10, 0, 0, 1, 24, "|"}}));
    TmuxSession tmux;
    folder.start(tmux, utf8 ? UTF8_LOCALE : NO_LOCALE);
    // The field's name and four blanks of fill, then the literal in the 11th cell.
    const std::string shown = utf8 ? CLUSTERS : "??????";
    EXPECT_TRUE(row_begins(tmux, 2, "    " + shown + "    |"));
    // Typed into a literal's prompt, the cursor stands six cells on.
    tmux.send_keys({"Down"});
    folder.type_literal(tmux, CLUSTERS);
    ASSERT_TRUE(tmux.wait_for([&](const std::string& screen) {
      return TmuxSession::row(screen, 3).substr(0, 4 + shown.size()) == "    " + shown;
    })) << tmux.last_capture();
    EXPECT_TRUE(cursor_comes_to(tmux, "10 3"));
    tmux.send_keys({"Left"});
    EXPECT_TRUE(cursor_comes_to(tmux, "8 3"));
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, EDITOR_HINT));
    EXPECT_TRUE(row_begins(tmux, 3, "    " + shown + "  "));
    if (!utf8) {
      EXPECT_TRUE(ascii_only(tmux.capture())) << tmux.last_capture();
    }
    folder.save(tmux);
    folder.print(tmux);
    folder.quit(tmux);
    // The literal's length is its six cells; the report fills to ten.
    EXPECT_NE(folder.file("db.rs").find("0 1 0 6 24 [" + CLUSTERS + "]\n"), std::string::npos) << folder.file("db.rs");
    EXPECT_EQ(folder.file("db.rpt"), "    " + CLUSTERS + "    |\n    " + CLUSTERS + "\n\f");
  }
}

// The prompt shows a control character typed after Ctrl+V as "?" in every
// locale; the sheet shows the literal by the text rule, a PC glyph.
TEST(UnicodeE2E, ThePromptShowsControlCharactersAsQuestionMarks) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "C.UTF-8" : "no locale");
    PlainFolder folder({{"a"}});
    TmuxSession tmux;
    folder.start(tmux, utf8 ? UTF8_LOCALE : NO_LOCALE);
    folder.type_literal(tmux, "a");
    tmux.send_keys({"C-v", "C-a", "C-v", "Tab"});
    tmux.send_text("b");
    ASSERT_TRUE(tmux.wait_for_text("a??b")) << tmux.last_capture();
    EXPECT_TRUE(ascii_only(tmux.last_capture())) << tmux.last_capture();
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, EDITOR_HINT));
    EXPECT_TRUE(row_begins(tmux, 2, utf8 ? "    a\u263A\u25CBb" : "    a??b"));
    folder.quit(tmux);
  }
}

}  // namespace
}  // namespace mivo
