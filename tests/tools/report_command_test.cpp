// Tests for mivo_report as a whole, in-process and with no terminal: the report's bytes wherever it goes, the sheets
// it prints and lists, and every refusal with its message and exit status.
#include "report/report_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo::report_tool {
namespace {

using test::file_exists;
using test::read_file;
using test::sheet_block;
using test::write_file;

// The line end is left out because the tests add it: --help shows this, "\n" and HELP, and a usage
// error ends with this and "\n".
const std::string USAGE = "Usage: mivo_report [--sheet NAME] [--output FILE] [--list] database config-file";
// What --help shows after the usage line.
const std::string HELP =
    "Writes the report of the database's tagged records through one of its sheets, byte for byte\n"
    "as Print report in mivo_rg does, with no terminal.\n"
    "\n"
    "  --sheet NAME   the sheet to print; *default* when not given\n"
    "  --output FILE  the report file; database.rpt when not given, - for standard output\n"
    "  --list         show the names of the database's sheets, one a line, and write no report;\n"
    "                 a sheet printed as a document of sections has a tab and \"sections\" after it\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

// The name prints at column 0 in 10 places and the city at column 10 in 8. "Hansen" is filled up
// with spaces, and "Trondheim", with 9 letters, loses its last one.
const std::string DEFAULT_SHEET =
    sheet_block("*default*", {0, 40, 0, 60, 0}, {{0, 0, 1, 10, 24, "name"}, {10, 0, 1, 8, 24, "city"}});
// "Tel. " is text of the sheet itself, 5 wide, and the phone follows at column 5 in 6 places, so
// "22 11" gets one space after it. The margins show in the report as two spaces before the line
// and an empty line above it.
const std::string PHONE_SHEET =
    sheet_block("Phone", {2, 72, 1, 60, 0}, {{0, 0, 0, 5, 0, "Tel. "}, {5, 0, 1, 6, 24, "phone"}});
// What each prints of records 1 and 3 with LF line ends.
const std::string DEFAULT_REPORT = "Hansen    Oslo    \nLie       Trondhei\n\f";
// The form feed comes once, after the last record, not after each.
const std::string PHONE_REPORT = "\n  Tel. 22 11 \n\n  Tel. 73 44 \n\f";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A database "db" of three records with the first and the third tagged, its
// sheets file holding the two sheets above, and a configuration asking for
// LF line ends.
struct ReportWorld {
  // The members below are initialised before this body runs, so the paths it writes to are already
  // set.
  ReportWorld() {
    // Berg is left untagged so that a report which ignored the tags would differ from the expected
    // text.
    test::write_database(base, {.fields = {"name", "city", "phone"},
                                .records = {{"Hansen", "Oslo", "22 11"},
                                            {"Berg", "Bergen", "55 66"},
                                            {"Lie", "Trondheim", "73 44"}},
                                .tagged = {1, 3}});
    // Without this line the report would have CR LF line ends, the default, and the expected texts
    // above would not match.
    write_file(config, "rg-add-cr = 0\n");
    // The order matters: --list shows the sheets as they stand in the file, *default* before
    // Phone.
    write_file(sheets, DEFAULT_SHEET + PHONE_SHEET);
  }

  // Runs the command on the options, then the database and the configuration.
  Outcome run(std::vector<std::string> options) {
    options.push_back(base);
    options.push_back(config);
    return run_words(options);
  }
  // Passes the words just as they are, for tests where the database and configuration are missing,
  // misplaced or one too many.
  Outcome run_words(const std::vector<std::string>& words) {
    std::ostringstream out;
    std::ostringstream err;
    // The files and the terminal flag are read at each run, so a test can change either between
    // two runs of the same world.
    int status = run_report(words, out, err, *files, out_is_terminal);
    return {status, out.str(), err.str()};
  }
  std::string report() const { return read_file(base + ".rpt"); }

  // Must stay ahead of the paths below: members are initialised in the order of declaration, and
  // each path is built from this folder.
  test::TempDir dir;
  std::string base = dir.file("db");
  std::string config = dir.file("db.cfg");
  std::string sheets = dir.file("db.rs");
  PosixFiles posix;
  // Points into this same object unless a test puts another Files here. A copy of the world would
  // still point at the first one's posix, so tests make a world in place and do not copy it.
  Files* files = &posix;
  bool out_is_terminal = false;
};

TEST(ReportCommandTest, PrintsTheDefaultSheetIntoTheDatabasesReportFileQuietly) {
  ReportWorld w;
  // The file exists beforehand to show that a run replaces it, neither refusing to nor adding to
  // its end.
  write_file(w.base + ".rpt", "an older report");
  Outcome r = w.run({});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(w.report(), DEFAULT_REPORT);
}

TEST(ReportCommandTest, TheLineEndIsTheConfigurations) {
  ReportWorld w;
  // This overwrites the whole configuration, and with it the rg-add-cr = 0 of the constructor.
  write_file(w.config, "show-hints = 0\n");  // rg-add-cr keeps its default, 1
  ASSERT_EQ(w.run({"--sheet", "Phone"}).status, EXIT_DONE);
  // Each line end gets its CR, those of the empty lines too; the form feed gets none.
  EXPECT_EQ(w.report(), "\r\n  Tel. 22 11 \r\n\r\n  Tel. 73 44 \r\n\f");
}

TEST(ReportCommandTest, TheSheetAndTheOutputAreChosen) {
  ReportWorld w;
  const std::string named = w.dir.file("phones.txt");
  const struct {
    std::vector<std::string> options;
    std::string file;  // where the report goes; "" for standard output
    std::string expected;
  } cases[] = {
      {{"--sheet", "Phone"}, w.base + ".rpt", PHONE_REPORT},
      {{"--sheet=*default*"}, w.base + ".rpt", DEFAULT_REPORT},
      {{"--sheet", "Phone", "--output", named}, named, PHONE_REPORT},
      {{"--output=" + named}, named, DEFAULT_REPORT},
      {{"--output", "-", "--sheet", "Phone"}, "", PHONE_REPORT},
      {{"--sheet", "*default*", "--sheet", "Phone", "--output", "-"}, "", PHONE_REPORT},  // the last one counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    // Both files go before each case, so the checks of existence below speak of this run alone.
    // Removing a file that is not there is no error.
    std::filesystem::remove(w.base + ".rpt");
    std::filesystem::remove(named);
    Outcome r = w.run(c.options);
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(c.file.empty() ? r.out : read_file(c.file), c.expected);
    if (!c.file.empty()) {
      EXPECT_EQ(r.out, "");
    }
    // Nothing is written anywhere else.
    EXPECT_EQ(file_exists(w.base + ".rpt"), c.file == w.base + ".rpt");
    // For standard output the expected name is "", which equals neither path, so both checks then
    // demand that no file exists.
    EXPECT_EQ(file_exists(named), c.file == named);
  }
}

TEST(ReportCommandTest, StandardOutputOnATerminalShowsTheControlBytesOfTheData) {
  ReportWorld w;
  // This replaces the world's database. The values mix what a terminal might obey with what it
  // must still show: escape sequences, a byte that is not UTF-8, and proper letters of two and
  // three bytes.
  test::write_database(w.base, {.fields = {"name", "city", "phone"},
                                .records = {{"\x1b]0;owned\x07", "Z\xC3\xBCrich", "\t1\xC2\x9B"},
                                            {"bad\xFF", "\xE2\x82\xAC", "\r"}}});
  write_file(w.sheets, sheet_block("*default*", {0, 72, 0, 60, 0},
                                   {{0, 0, 1, 0, 0, "name"}, {0, 1, 1, 0, 0, "city"}, {0, 2, 1, 0, 0, "phone"}}));
  // The expected bytes when the output is no terminal: the values go out untouched, one field a
  // line.
  const std::string raw = "\x1b]0;owned\x07\nZ\xC3\xBCrich\n\t1\xC2\x9B\nbad\xFF\n\xE2\x82\xAC\n\r\n\f";
  Outcome to_pipe = w.run({"--output", "-"});
  EXPECT_EQ(to_pipe.status, EXIT_DONE) << to_pipe.err;
  EXPECT_EQ(to_pipe.out, raw);

  w.out_is_terminal = true;
  Outcome to_terminal = w.run({"--output", "-"});
  EXPECT_EQ(to_terminal.status, EXIT_DONE) << to_terminal.err;
  // ESC, BEL and the stray \xFF turn into visible \x text, and so does \xC2\x9B, which is valid
  // UTF-8 but encodes a control character. The ü and the € stay, as do tab, CR, line end and form
  // feed.
  EXPECT_EQ(to_terminal.out, "\\x1B]0;owned\\x07\nZ\xC3\xBCrich\n\t1\\xC2\\x9B\nbad\\xFF\n\xE2\x82\xAC\n\r\n\f");
  // A file is the report's bytes, whatever standard output is.
  ASSERT_EQ(w.run({}).status, EXIT_DONE);
  // The terminal flag is still set here, which shows that it matters only when the report goes to
  // standard output.
  EXPECT_EQ(w.report(), raw);
}

TEST(ReportCommandTest, ListsTheSheetsInTheFilesOrder) {
  ReportWorld w;
  write_file(w.sheets, PHONE_SHEET + sheet_block("Bell\x07", {4, 72, 0, 60, 0}) + DEFAULT_SHEET +
                           sheet_block(std::string(32, 'L'), {4, 72, 0, 60, 0}));
  // This stands in for an earlier report that --list must leave alone.
  write_file(w.base + ".rpt", "an older report");
  Outcome r = w.run({"--list"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  // A name longer than a sheet's name can be is left out, as in mivo_rg's menus.
  EXPECT_EQ(r.out, "Phone\nBell\\x07\n*default*\n");
  // The sheet of 32 letters is passed over without a word, not reported as an error.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(w.report(), "an older report");

  // With no sheets file the list is empty and the run succeeds, while printing a report without
  // one is refused.
  std::filesystem::remove(w.sheets);
  r = w.run({"--list"});
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(ReportCommandTest, ALoneWorkFileHoldsTheSheets) {
  ReportWorld w;
  // Only db.rs- is left, the work file's name, and both listing and printing must fall back to it.
  std::filesystem::rename(w.sheets, w.sheets + "-");
  Outcome listed = w.run({"--list"});
  EXPECT_EQ(listed.out, "*default*\nPhone\n");
  Outcome printed = w.run({"--sheet", "Phone"});
  EXPECT_EQ(printed.status, EXIT_DONE) << printed.err;
  EXPECT_EQ(w.report(), PHONE_REPORT);
  Outcome unknown = w.run({"--sheet", "Letters"});
  EXPECT_EQ(unknown.status, EXIT_REFUSED);
  // The message names the work file, as that is where the sheets were looked for.
  EXPECT_EQ(unknown.err, "mivo_report: " + w.sheets + "-: no sheet \"Letters\" (--list shows the sheets)\n");
  // Reading from the work file must not rename it or make a db.rs beside it.
  EXPECT_FALSE(file_exists(w.sheets));
}

TEST(ReportCommandTest, AnswersHelpAndVersion) {
  ReportWorld w;
  // Neither a database nor a configuration is named: --help is answered before the count of words
  // is checked.
  Outcome help = w.run_words({"--help"});
  EXPECT_EQ(help.status, EXIT_DONE);
  EXPECT_EQ(help.out, USAGE + "\n" + HELP);
  // --version wins over the other words, even with a sheet that does not exist and the
  // configuration missing.
  Outcome version = w.run_words({"--sheet", "x", "--version", w.base});
  EXPECT_EQ(version.status, EXIT_DONE);
  // MIVO_VERSION has to be a string literal, since the compiler joins it to the texts on either
  // side.
  EXPECT_EQ(version.out, "mivo_report " MIVO_VERSION "\n");
  EXPECT_FALSE(file_exists(w.base + ".rpt"));
}

TEST(ReportCommandTest, UsageErrors) {
  ReportWorld w;
  const std::string usage = USAGE + "\n";
  const struct {
    std::vector<std::string> words;
    // The whole of the error stream. A wrong number of file names gets the usage line alone; the
    // other mistakes are named first.
    std::string err;
  } cases[] = {
      {{}, usage},
      {{w.base}, usage},
      {{w.base, w.config, "extra"}, usage},
      {{"--sheet"}, "mivo_report: --sheet needs a value\n" + usage},
      {{w.base, w.config, "--output"}, "mivo_report: --output needs a value\n" + usage},
      {{"--output=", w.base, w.config}, "mivo_report: --output needs a file name, or - for standard output\n" + usage},
      {{"-o", "x", w.base, w.config}, "mivo_report: unknown option -o\n" + usage},
      {{"--list=1", w.base, w.config}, "mivo_report: unknown option --list=1\n" + usage},
      {{"--list", "--sheet", "Phone", w.base, w.config},
       "mivo_report: --list writes no report: it takes no --sheet or --output\n" + usage},
      {{"--output", "-", "--list", w.base, w.config},
       "mivo_report: --list writes no report: it takes no --sheet or --output\n" + usage},
  };
  for (const auto& c : cases) {
    Outcome r = w.run_words(c.words);
    EXPECT_EQ(r.status, EXIT_USAGE) << testing::PrintToString(c.words);
    EXPECT_EQ(r.out, "") << testing::PrintToString(c.words);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.words);
  }
  // One check after the loop covers all the cases, as they share a world and none may have made
  // the report file.
  EXPECT_FALSE(file_exists(w.base + ".rpt"));
}

// Each case spoils one thing in a fresh world. The 1023 bytes of the short database are one less
// than a block. "\x01" and "Bad" are separate literals because B, a and d are hex digits and would
// otherwise be read as part of the escape.
TEST(ReportCommandTest, RefusalsBeforeTheReportNameTheFileAndWriteNothing) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    // Changes the world before the run: the name of a file and its new
    // bytes, or none to remove it.
    const char* file;
    // No bytes removes the file, but only if one is named; with file null the world stays as built
    // and the options alone cause the refusal.
    std::optional<std::string> bytes;
    // Has to begin with the file's name, as the test turns the whole message into a path in the
    // folder.
    std::string message;  // after "mivo_report: " and the folder
  } cases[] = {
      {"no configuration", {}, "db.cfg", std::nullopt, "db.cfg: error in config file: No such file or directory"},
      {"a configuration line in error", {}, "db.cfg", "no-such-key = 1\n",
       "db.cfg:1: error in config file: no-such-key: no such key; the keys are listed in mivo_rg(1)"},
      {"no database", {}, "db.db", std::nullopt, "db.db: could not open database: No such file or directory"},
      {"a short database", {}, "db.db", std::string(1023, 'M'), "db.db: corrupt database"},
      {"no index", {}, "db.x", std::nullopt, "db.x: missing index: No such file or directory"},
      {"no tag file", {}, "db.tg", std::nullopt, "db.tg: missing tag file: No such file or directory"},
      {"a short tag file", {}, "db.tg", std::string(100, '\1'), "db.tg: invalid tag file: shorter than 512 bytes"},
      {"no sheets file", {}, "db.rs", std::nullopt, "db.rs: No sheets defined for this database"},
      {"no sheet of the name", {"--sheet", "Letters"}, nullptr, std::nullopt,
       "db.rs: no sheet \"Letters\" (--list shows the sheets)"},
      {"a name of control bytes", {"--sheet", "\x1b[2J"}, nullptr, std::nullopt,
       "db.rs: no sheet \"\\x1B[2J\" (--list shows the sheets)"},
      {"no *default*", {}, "db.rs", PHONE_SHEET, "db.rs: no sheet \"*default*\" (--list shows the sheets)"},
      {"a corrupt sheet", {"--sheet", "Bad"}, "db.rs",
       DEFAULT_SHEET + "\x01" "Bad\n4 72 0 60 0\n0 0 1 10 24 name\n",
       "db.rs: sheet \"Bad\" is corrupt"},
      {"a corrupt settings line", {}, "db.rs", "\x01*default*\n4 72 0\n",
       "db.rs: sheet \"*default*\" is corrupt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportWorld w;
    if (c.file != nullptr && !c.bytes) std::filesystem::remove(w.dir.file(c.file));
    if (c.file != nullptr && c.bytes) write_file(w.dir.file(c.file), *c.bytes);
    // Put there after the damage is done, to show that these refusals come before the report file
    // is opened: its old text must survive.
    write_file(w.base + ".rpt", "an older report");
    Outcome r = w.run(c.options);
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mivo_report: " + w.dir.file(c.message) + "\n");
    EXPECT_EQ(w.report(), "an older report");
  }
}

TEST(ReportCommandTest, ALiteralWithoutRoomOnTheSheetPrintsEmptyAfterANote) {
  ReportWorld w;
  // The first literal leaves the field pool room for the second one's field
  // record but not for its text.
  const std::string long_text(8150, 'x');
  write_file(w.sheets, sheet_block("*default*", {0, 72, 0, 60, 0},
                                   {{0, 0, 0, 8150, 0, long_text}, {0, 1, 0, 2, 0, "ab"}}));
  Outcome r = w.run({});
  // A text that does not fit is no failure. The report is written in full and the note appears
  // once, though the sheet prints for two records.
  EXPECT_EQ(r.status, EXIT_DONE);
  EXPECT_EQ(r.err, "mivo_report: " + w.sheets + ": sheet \"*default*\": Not enough memory to save string\n");
  // The second literal leaves its line empty, so each record gives the long text, its line end and
  // one more.
  EXPECT_EQ(w.report(), long_text + "\n\n" + long_text + "\n\n\f");
}

TEST(ReportCommandTest, AFailedReportKeepsWhatWasWrittenAndFails) {
  const struct {
    const char* what;
    std::string sheets;
    // Replaces the index where given. The entries of records 1 and 2 are sound in both cases, so
    // Hansen prints; the run fails at the third position, the next one tagged.
    std::string index;  // "" keeps the database's
    // What the report holds after the failure: all that was printed up to it, closed by a form
    // feed. With the unknown field "street", that is the literal "No. " before it.
    std::string kept;
    const char* message;
  } cases[] = {
      {"a field not in the database", sheet_block("*default*", {0, 40, 0, 60, 0}, {{0, 0, 0, 3, 24, "No."},
                                                                                    {4, 0, 1, 5, 24, "street"}}),
       "", "No. \f",
       "unknown field name in sheet: sheet \"*default*\" of %.rs uses the field \"street\", which %.db does not "
       "have; its fields are \"name\", \"city\", \"phone\""},
      {"a broken index entry", DEFAULT_SHEET, test::index_bytes({1, 2}) + "xxxxx",
       "Hansen    Oslo    \n\f", "Index read error"},
      {"a record beyond the file", DEFAULT_SHEET, test::index_bytes({1, 2, 60}), "Hansen    Oslo    \n\f",
       "Database read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportWorld w;
    write_file(w.sheets, c.sheets);
    if (!c.index.empty()) write_file(w.base + ".x", c.index);
    // "%" stands for the database's name.
    std::string message = c.message;
    for (std::size_t at; (at = message.find('%')) != std::string::npos;) message.replace(at, 1, w.base);
    Outcome r = w.run({});
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.err, "mivo_report: " + w.base + ".rpt: " + message + "\n");
    EXPECT_EQ(w.report(), c.kept);

    // The same failure on standard output keeps the same bytes; only the place named in the
    // message differs.
    Outcome piped = w.run({"--output", "-"});
    EXPECT_EQ(piped.status, EXIT_REFUSED);
    EXPECT_EQ(piped.err, "mivo_report: standard output: " + message + "\n");
    EXPECT_EQ(piped.out, c.kept);
  }
}

TEST(ReportCommandTest, AReportFileThatCannotBeMadeOrWritten) {
  ReportWorld w;
  Outcome no_folder = w.run({"--output", w.dir.file("missing/phones.txt")});
  EXPECT_EQ(no_folder.status, EXIT_REFUSED);
  EXPECT_EQ(no_folder.err,
            "mivo_report: " + w.dir.file("missing/phones.txt") + ": Cannot open report file: No such file or directory\n");

  std::filesystem::create_directory(w.dir.file("folder"));
  Outcome folder = w.run({"--output", w.dir.file("folder")});
  EXPECT_EQ(folder.status, EXIT_REFUSED);
  EXPECT_EQ(folder.err, "mivo_report: " + w.dir.file("folder") + ": Cannot open report file: Is a directory\n");

  PosixFiles posix;
  test::FaultyFiles full(posix);
  // Limits the fault to the report file, so that the run gets through the database and its sheets
  // and fails in writing.
  full.only_for(w.base + ".rpt");
  full.fail(test::FileOp::write, 1);
  // The world keeps just a pointer, so the faulty files must live until its last run.
  w.files = &full;
  Outcome failed = w.run({});
  EXPECT_EQ(failed.status, EXIT_REFUSED);
  // Unlike the two refusals to open above, this message gives no system reason after it.
  EXPECT_EQ(failed.err, "mivo_report: " + w.base + ".rpt: Cannot write report file\n");
}

TEST(ReportCommandTest, AStandardOutputThatFailsFailsTheReport) {
  ReportWorld w;
  std::ostringstream err;
  // A stream without a buffer is in a failed state from the start, so whatever is written to it
  // fails.
  std::ostream closed(nullptr);  // a stream that takes nothing, as standard output on a full disk
  // Calls the command directly, because the world's own runs always supply a string stream that
  // takes everything.
  EXPECT_EQ(run_report({"--output", "-", w.base, w.config}, closed, err, w.posix, false), EXIT_REFUSED);
  EXPECT_EQ(err.str(), "mivo_report: standard output: Cannot write report file\n");
}

}  // namespace
}  // namespace mivo::report_tool
