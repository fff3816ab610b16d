// The real mivo_mkdb from a shell: its version, real CSV files made into
// databases that the real mivo_rg prints, and messages without control bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::CommandResult;
using test::run_shell;
using test::shell_quote;
using test::TempDir;
using test::TmuxSession;

// Runs mivo_mkdb with these words; both outputs together.
CommandResult mkdb(const std::vector<std::string>& words) {
  std::string command = shell_quote(MIVO_MKDB_BINARY);
  for (const std::string& w : words) command += " " + shell_quote(w);
  // Standard error is joined to standard output, so a test can compare everything the tool says as
  // one string; `r.output` holds messages as well as the closing summary.
  return run_shell(command + " 2>&1");
}

// Prints the report of a sheet holding the one field in mivo_rg on the
// database dir/db, and gives the report file.
std::string report_of_field(const TempDir& dir, const std::string& field) {
  // The field stands at the top left and is 12 columns wide, so values are padded or cut to 12:
  // "Bo" prints with ten spaces after it.
  test::write_file(dir.file("db.rs"), test::sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 12, 24, field}}));
  test::write_file(dir.file("mivo.cfg"), "rg-add-cr = 0\n");
  TmuxSession tmux;
  tmux.start({MIVO_RG_BINARY, "db", "mivo.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"));
  // Each key is sent only once the screen that takes it is showing; sent earlier, it could reach
  // the wrong menu. These checks are EXPECT, not ASSERT, because ASSERT needs a function that
  // returns void, so a failed step does not stop the ones after it.
  EXPECT_TRUE(tmux.wait_for_text("[ESC]=menu")) << tmux.last_capture();
  tmux.send_keys({"Escape"});
  EXPECT_TRUE(tmux.wait_for_text("Print report    [P]")) << tmux.last_capture();
  tmux.send_keys({"p"});
  EXPECT_TRUE(tmux.wait_for_text("Report complete. And now?")) << tmux.last_capture();
  tmux.send_keys({"f"});
  EXPECT_TRUE(tmux.wait_for_text("Report kept in .rpt file")) << tmux.last_capture();
  tmux.send_keys({"Escape"});
  EXPECT_TRUE(tmux.wait_for_text("Quit to Mivo    [Q]")) << tmux.last_capture();
  tmux.send_keys({"q"});
  // Waiting for the exit status means the program has ended before its messages and its report are
  // read.
  EXPECT_EQ(test::wait_for_file(dir.file("rc")), "0\n");
  EXPECT_EQ(test::read_file(dir.file("err")), "");
  return test::read_file(dir.file("db.rpt"));
}

TEST(MkdbE2E, TellsItsVersion) {
  CommandResult r = mkdb({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "mivo_mkdb " MIVO_VERSION "\n");
}

TEST(MkdbE2E, AByteOrderMarkDoesNotHideTheFirstFieldFromSheets) {
  TempDir dir;
  // Besides the mark, the file has CRLF line ends and an empty last line. Neither may show in the
  // result: the summary counts 2 records, and no carriage return is printed after the names.
  test::write_file(dir.file("in.csv"), "\xEF\xBB\xBFname,city\r\nAnn,Oslo\r\nBo,Rome\r\n\r\n");
  CommandResult r = mkdb({dir.file("in.csv"), dir.file("db")});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "mivo_mkdb: " + dir.file("in.csv") + ": the UTF-8 byte-order mark at its start is skipped\n"
                      "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 2 records, 2 tagged\n");
  EXPECT_EQ(report_of_field(dir, "name"), "Ann         \nBo          \n\f");
}

TEST(MkdbE2E, ADebianReleaseListIsMadeWithPad) {
  const std::string releases = "/usr/share/distro-info/debian.csv";
  if (!std::filesystem::exists(releases)) GTEST_SKIP() << releases << " is not installed";
  TempDir dir;
  CommandResult refused = mkdb({releases, dir.file("db")});
  EXPECT_EQ(refused.status, 1);
  // Only the end of the message is compared, as what comes before it depends on the installed
  // list.
  EXPECT_NE(refused.output.find("; --pad fills short rows with empty values\n"), std::string::npos) << refused.output;
  CommandResult made = mkdb({"--pad", releases, dir.file("db")});
  ASSERT_EQ(made.status, 0) << made.output;
  std::string report = report_of_field(dir, "codename");
  // `rfind` with position 0 matches only at the very start, so this asks whether the report begins
  // with these lines, whatever rows the installed list has further on.
  EXPECT_EQ(report.rfind("Buzz        \nRex         \nBo          \n", 0), 0u) << report;
  EXPECT_NE(report.find("Bookworm    \n"), std::string::npos) << report;
}

TEST(MkdbE2E, TheDebianAndUbuntuReleaseListsMakeOneDatabaseWithFields) {
  const std::string debian = "/usr/share/distro-info/debian.csv";
  const std::string ubuntu = "/usr/share/distro-info/ubuntu.csv";
  if (!std::filesystem::exists(debian) || !std::filesystem::exists(ubuntu)) {
    GTEST_SKIP() << "the release lists of distro-info are not installed";
  }
  TempDir dir;
  // Their columns differ after the sixth.
  CommandResult refused = mkdb({"--pad", debian, ubuntu, dir.file("db")});
  EXPECT_EQ(refused.status, 1);
  // The match stops after the sixth name, the last one the two files share.
  EXPECT_EQ(refused.output.rfind("mivo_mkdb: " + ubuntu + ":1: the first row does not name the fields of " + debian +
                                     " (\"version\", \"codename\", \"series\", \"created\", \"release\", \"eol\", ",
                                 0),
            0u)
      << refused.output;
  // Naming the six shared columns lets both files fit one set of fields.
  CommandResult made =
      mkdb({"--pad", "--fields", "version,codename,series,created,release,eol", debian, ubuntu, dir.file("db")});
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_NE(made.output.find(".db, .x, .tg: 6 fields, "), std::string::npos) << made.output;
  EXPECT_NE(made.output.find(" records from 2 files, "), std::string::npos) << made.output;
  std::string report = report_of_field(dir, "codename");
  EXPECT_EQ(report.rfind("Buzz        \nRex         \nBo          \n", 0), 0u) << report;
  // Debian's last, then Ubuntu's first.
  EXPECT_NE(report.find("\nExperimental\nWarty Wartho\nHoary Hedgeh\n"), std::string::npos) << report;
}

TEST(MkdbE2E, MessagesCarryNoControlBytesFromTheFile) {
  TempDir dir;
  // Giving both fields the same name forces an error that has to quote it.
  test::write_file(dir.file("in.csv"), "\x1b]0;owned\x07,\x1b]0;owned\x07\n");
  CommandResult r = mkdb({dir.file("in.csv"), dir.file("db")});
  EXPECT_EQ(r.status, 1);
  // Each control byte must come out as four printable characters, such as \x1B, so the terminal
  // gets no escape sequence.
  EXPECT_EQ(r.output, "mivo_mkdb: " + dir.file("in.csv") + ":1: fields 1 and 2 have the same name \"\\x1B]0;owned\\x07\"\n");
}

TEST(MkdbE2E, AFolderIsRefusedAsOne) {
  TempDir dir;
  CommandResult r = mkdb({dir.path().string(), dir.file("db")});
  EXPECT_EQ(r.status, 1);
  // On Linux a folder can be opened for reading and only the read fails, with EISDIR, whose text
  // is expected here.
  EXPECT_EQ(r.output, "mivo_mkdb: cannot read " + dir.path().string() + ": Is a directory\n");
}

}  // namespace
}  // namespace mivo
