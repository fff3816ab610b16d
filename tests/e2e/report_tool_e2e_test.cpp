// The real mivo_report: the same bytes as Print report in the real mivo_rg for every sheet of the demo, run from a
// script with no terminal, and its report on a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/demo_folder.h"
#include "support/demo_reports.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::read_file;
using test::shell_quote;
using test::TmuxSession;

// run_shell gives back one output, so the two streams are kept apart by sending standard error
// through a file: out is what came down the pipe and err is what report.err holds afterwards.
struct ReportRun {
  int status;
  std::string out;
  std::string err;
};

// Runs mivo_report in the demo's folder as a script would: on its own
// session, so with no controlling terminal, only PATH in the environment (no
// TERM, no HOME), standard input closed and standard output a pipe.
ReportRun report_in(const DemoFolder& demo, const std::vector<std::string>& args) {
  // The -w makes setsid wait for mivo_report and hand on its exit status. Without it setsid may
  // return at once when it has to fork, and status would say nothing about the report.
  std::string command = "cd " + shell_quote(demo.file("")) + " && setsid -w env -i PATH=/usr/bin:/bin " +
                        shell_quote(MIVO_REPORT_BINARY);
  for (const std::string& a : args) command += " " + shell_quote(a);
  // Each run truncates report.err, so messages of an earlier run in the same folder cannot be
  // taken for this one's.
  command += " <&- 2>" + shell_quote(demo.file("report.err"));
  test::CommandResult r = test::run_shell(command);
  return {r.status, r.output, read_file(demo.file("report.err"))};
}

// Prints the sheet loaded in the running mivo_rg, keeps the report, and
// gives its bytes.
std::string print_report_in_mivo_rg(TmuxSession& tmux, const DemoFolder& demo) {
  // A demo.rpt may remain from the sheet before or from mivo_report's own default run. With it
  // gone, the bytes returned must come from this print. Removing a file that is not there is no
  // error.
  std::filesystem::remove(demo.file("demo.rpt"));
  // The checks are EXPECT_ because the ASSERT_ macros need a function that returns void. After a
  // missed screen the helper goes on and returns whatever demo.rpt holds.
  EXPECT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  EXPECT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  EXPECT_TRUE(keys_then(tmux, {"f"}, "Report kept in .rpt file"));
  return read_file(demo.file("demo.rpt"));
}

// Loads the sheet at that place of the Load sheet menu in the running mivo_rg.
void load_sheet_in_mivo_rg(TmuxSession& tmux, int place, const std::string& name) {
  // A failed ASSERT_ leaves just this helper; the calling test goes on with its next line.
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Load sheet      [L]"));
  ASSERT_TRUE(keys_then(tmux, {"l"}, "Select sheet to load from the menu"));
  // The place counts from 0 and becomes that many Down keys before Enter: place 2 sends Down,
  // Down, Enter, which is "Balance letter" in the test's list.
  std::vector<std::string> keys(static_cast<std::size_t>(place), "Down");
  keys.push_back("Enter");
  ASSERT_TRUE(keys_then(tmux, keys, " " + name + " "));
}

// The interactive program sets the expected bytes, and mivo_report must match them in three ways:
// to a named file, to a pipe, and to its default file. The sheets vector must keep the menu's
// order, since its index is the place passed to load_sheet_in_mivo_rg.
TEST(ReportToolE2E, EverySheetOfTheDemoGivesPrintReportsBytes) {
  const std::vector<std::string> sheets = {"*default*", "Phone list", "Balance letter", "Balance list"};
  for (const char* add_cr : {"0", "1"}) {
    SCOPED_TRACE(std::string("rg-add-cr ") + add_cr);
    DemoFolder demo({"--tag", "1-3,7,12-40"});
    // The setting is added before mivo_rg starts, and the same mivo.cfg is then named in each
    // mivo_report run, so both sides of the comparison work from one configuration.
    test::write_file(demo.file("mivo.cfg"), read_file(demo.file("mivo.cfg")) + "rg-add-cr = " + add_cr + "\n");
    TmuxSession tmux;
    demo.start(tmux);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      SCOPED_TRACE(sheets[i]);
      // The first sheet, *default*, is printed as it stands after the start, with no trip through
      // the menu.
      if (i > 0) load_sheet_in_mivo_rg(tmux, static_cast<int>(i), sheets[i]);
      const std::string printed = print_report_in_mivo_rg(tmux, demo);
      // Two empty reports would compare equal, so a customer's name must be in the printed one
      // before anything is compared with it.
      ASSERT_NE(printed.find("Abernethy"), std::string::npos) << printed;
      // A carriage return must be present exactly when the setting is "1". add_cr is a char
      // pointer, and the std::string around it makes this a comparison of text and not of
      // addresses.
      EXPECT_EQ(printed.find('\r') != std::string::npos, std::string(add_cr) == "1");

      ReportRun to_file = report_in(demo, {"--sheet", sheets[i], "--output", "by-tool.rpt", "demo", "mivo.cfg"});
      EXPECT_EQ(to_file.status, 0) << to_file.err;
      EXPECT_EQ(to_file.out, "");
      EXPECT_EQ(to_file.err, "");
      EXPECT_EQ(read_file(demo.file("by-tool.rpt")), printed);

      // This run also covers the other spelling of the command line: options after the two
      // operands, and --sheet=NAME as one word.
      ReportRun to_pipe = report_in(demo, {"demo", "mivo.cfg", "--output", "-", "--sheet=" + sheets[i]});
      EXPECT_EQ(to_pipe.status, 0) << to_pipe.err;
      EXPECT_EQ(to_pipe.out, printed);
      EXPECT_EQ(to_pipe.err, "");

      // mivo_rg has just left its own demo.rpt with the expected bytes. Unless it is removed, the
      // comparison below would pass even if mivo_report wrote nothing.
      std::filesystem::remove(demo.file("demo.rpt"));
      ReportRun to_default = report_in(demo, {"--sheet", sheets[i], "demo", "mivo.cfg"});
      EXPECT_EQ(to_default.status, 0) << to_default.err;
      EXPECT_EQ(read_file(demo.file("demo.rpt")), printed);
    }
    demo.quit(tmux);
  }
}

TEST(ReportToolE2E, TheCustomersOfOneCityByNameIntoAFile) {
  DemoFolder demo;
  // Without --print, mivo_select leaves its choice in the database's index and tags. The report
  // that follows gets no condition of its own and must still give just these customers, by name.
  test::CommandResult chosen =
      test::run_shell("cd " + shell_quote(demo.file("")) + " && " + shell_quote(MIVO_SELECT_BINARY) +
                      " --where 'city = Elmbridge' --sort name demo 2>&1");
  ASSERT_EQ(chosen.status, 0) << chosen.output;
  ReportRun r = report_in(demo, {"--sheet", "Phone list", "--output", "elmbridge.txt", "demo", "mivo.cfg"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(demo.file("elmbridge.txt")), test::ELMBRIDGE_PHONE_LIST);
  // Naming an output replaces the default one, so no demo.rpt may appear beside it.
  EXPECT_FALSE(std::filesystem::exists(demo.file("demo.rpt")));
}

TEST(ReportToolE2E, FailuresFromAScript) {
  DemoFolder demo;
  // Status 1 stands for a run that failed and 2, further down, for a command line that is
  // incomplete. The unknown sheet must be noticed before a report file is created.
  ReportRun unknown = report_in(demo, {"--sheet", "Letters", "demo", "mivo.cfg"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "mivo_report: demo.rs: no sheet \"Letters\" (--list shows the sheets)\n");
  EXPECT_FALSE(std::filesystem::exists(demo.file("demo.rpt")));

  ReportRun listed = report_in(demo, {"--list", "demo", "mivo.cfg"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "*default*\nPhone list\nBalance letter\nBalance list\tsections\n");

  ReportRun usage = report_in(demo, {"demo"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "Usage: mivo_report [--sheet NAME] [--output FILE] [--list] database config-file\n");

  ReportRun version = report_in(demo, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "mivo_report " MIVO_VERSION "\n");

  // A full disk under standard output.
  test::CommandResult full = test::run_shell("cd " + shell_quote(demo.file("")) + " && " +
                                             shell_quote(MIVO_REPORT_BINARY) +
                                             " --output - demo mivo.cfg 2>&1 >/dev/full");
  // The order of the redirections matters: 2>&1 first ties the messages to the pipe, then standard
  // output alone moves to /dev/full, where each write fails for lack of space. The other way round
  // the message would be lost there too.
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.output, "mivo_report: standard output: Cannot write report file\n");
}

TEST(ReportToolE2E, OnATerminalTheDataCannotDriveIt) {
  test::TempDir dir;
  // The name holds the sequence that clears the screen and the one that sets the terminal's title.
  // The escape \x07 ends before "Oslo" because O is not a hexadecimal digit.
  test::write_file(dir.file("in.csv"), "name\n\x1b[2J\x1b]2;owned\x07Oslo\n");
  test::CommandResult made = test::run_shell(shell_quote(MIVO_MKDB_BINARY) + " " + shell_quote(dir.file("in.csv")) +
                                             " " + shell_quote(dir.file("db")) + " 2>&1");
  ASSERT_EQ(made.status, 0) << made.output;
  test::write_file(dir.file("db.rs"), test::sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 0, 0, "name"}}));
  test::write_file(dir.file("mivo.cfg"), "rg-add-cr = 0\n");
  TmuxSession tmux;
  tmux.start({MIVO_REPORT_BINARY, "--output", "-", "db", "mivo.cfg"}, dir.path().string(), dir.file("err"),
             dir.file("rc"));
  EXPECT_EQ(test::wait_for_file(dir.file("rc")), "0\n");
  // The doubled backslashes stand for single ones on the screen: the escape byte must appear as
  // the four characters \x1B.
  EXPECT_TRUE(tmux.wait_for_text("\\x1B[2J\\x1B]2;owned\\x07Oslo")) << tmux.last_capture();
  // tmux takes a raw title sequence as the pane's title, so "owned" here would mean that the bytes
  // got through unescaped.
  EXPECT_NE(tmux.display("#{pane_title}"), "owned");
  EXPECT_EQ(read_file(dir.file("err")), "");
}

TEST(ReportToolE2E, MessagesSayWhatWentWrongAndWhere) {
  DemoFolder demo;
  const std::string demo_cfg = read_file(demo.file("mivo.cfg"));
  const struct {
    const char* what;
    std::string config;  // "mivo.cfg" holds this, added to the demo's; none for no such lines
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"no configuration file", "", {"demo", "nosuch.cfg"}, 1,
       "mivo_report: nosuch.cfg: error in config file: No such file or directory\n"},
      {"a misspelt key", "colr-alert = red/blue\n", {"demo", "mivo.cfg"}, 1,
       "mivo_report: mivo.cfg:39: error in config file: colr-alert: no such key; did you mean color-alert?\n"},
      {"a key joined to =", "rg-add-cr=0\n", {"demo", "mivo.cfg"}, 1,
       "mivo_report: mivo.cfg:39: error in config file: rg-add-cr: no blank or tab between the key and \"=\"; "
       "write \"rg-add-cr = 0\"\n"},
      {"a value out of range", "zoom-mode = 99999\n", {"--output", "out.txt", "demo", "mivo.cfg"}, 0,
       "mivo_report: mivo.cfg:39: warning: zoom-mode: \"99999\" is no number from -32768 to 32767 (0x0 to 0xFFFF, "
       "upper-case digits); read as -31073\n"},
      {"no database", "", {"nosuch", "mivo.cfg"}, 1,
       "mivo_report: nosuch.db: could not open database: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from the demo's own text, so a bad line does not carry over into the
    // next case or move its line number.
    test::write_file(demo.file("mivo.cfg"), demo_cfg + c.config);
    ReportRun r = report_in(demo, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  // out.txt is named by the out-of-range case alone; a full report in it shows that the warning
  // did not stop the run.
  EXPECT_NE(read_file(demo.file("out.txt")).find("Abernethy"), std::string::npos);

  // A sheet with a field the database lacks: which, and of which sheet.
  test::write_file(demo.file("mivo.cfg"), demo_cfg);
  // The demo's sheets are replaced by a single one whose field name is misspelt, so the default
  // sheet cannot be printed and the message has to list the names that would do.
  test::write_file(demo.file("demo.rs"),
                   test::sheet_block("*default*", {0, 40, 0, 60, 0}, {{0, 0, 1, 10, 24, "balanse"}}));
  ReportRun missing = report_in(demo, {"demo", "mivo.cfg"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "mivo_report: demo.rpt: unknown field name in sheet: sheet \"*default*\" of demo.rs uses the field "
            "\"balanse\", which demo.db does not have; its fields are \"name\", \"first name\", \"street\", \"city\", "
            "\"phone\", \"balance\"\n");
}

}  // namespace
}  // namespace mivo
