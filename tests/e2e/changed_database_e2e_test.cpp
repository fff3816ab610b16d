// The real mivo_rg left running while the real tools change its database:
// Print report prints what they left, as mivo_report does, and says so; new
// fields ask for a restart. Tag files written by other programs, and users
// who may only read the database's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/demo_folder.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::read_file;
using test::shell_quote;
using test::TmuxSession;

// Runs a tool in the demo's folder; its exit status and standard output,
// and its standard error appended to the folder's "err".
test::CommandResult tool_in(const DemoFolder& demo, const char* program, const std::vector<std::string>& args) {
  std::string command = "cd " + shell_quote(demo.file("")) + " && " + shell_quote(program);
  for (const std::string& a : args) command += " " + shell_quote(a);
  return test::run_shell(command + " 2>>" + shell_quote(demo.file("tools.err")));
}

std::string phone_list_by_tool(const DemoFolder& demo) {
  test::CommandResult r = tool_in(demo, MIVO_REPORT_BINARY, {"--sheet", "Phone list", "--output", "-", "demo", "mivo.cfg"});
  EXPECT_EQ(r.status, 0) << read_file(demo.file("tools.err"));
  return r.output;
}

// Prints the sheet loaded in the running mivo_rg and keeps the report; the
// message line's text as the disposition menu opens.
std::string print_in_mivo_rg(TmuxSession& tmux) {
  EXPECT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  EXPECT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  const std::string message = TmuxSession::row(tmux.last_capture(), 21);
  EXPECT_TRUE(keys_then(tmux, {"f"}, "Report kept in .rpt file"));
  return message;
}

TEST(ChangedDatabaseE2E, PrintReportPrintsWhatTheToolsLeftAndSaysSo) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Load sheet      [L]"));
  ASSERT_TRUE(keys_then(tmux, {"l"}, "Select sheet to load from the menu"));
  ASSERT_TRUE(keys_then(tmux, {"Down", "Enter"}, " Phone list "));
  print_in_mivo_rg(tmux);
  EXPECT_EQ(read_file(demo.file("demo.rpt")), phone_list_by_tool(demo));

  // mivo_select while mivo_rg runs: the next Print report prints its selection.
  ASSERT_EQ(tool_in(demo, MIVO_SELECT_BINARY, {"--where", "city = Elmbridge", "--sort", "name", "demo"}).status, 0);
  const std::string selected = phone_list_by_tool(demo);
  ASSERT_NE(selected, read_file(demo.file("demo.rpt")));
  EXPECT_NE(print_in_mivo_rg(tmux).find(">>> Database changed by another program -- opened again <<<"),
            std::string::npos)
      << tmux.last_capture();
  EXPECT_EQ(read_file(demo.file("demo.rpt")), selected);
  // Printed again, unchanged: nothing to say.
  EXPECT_EQ(print_in_mivo_rg(tmux).find(">>>"), std::string::npos) << tmux.last_capture();

  // mivo_mkdb with the same fields, fewer records.
  std::string csv = read_file(std::string(MIVO_DEMO_DIR) + "/customers.csv");
  csv = csv.substr(0, csv.find('\n', csv.find('\n', csv.find('\n') + 1) + 1) + 1);  // the names and two records
  test::write_file(demo.file("two.csv"), csv);
  ASSERT_EQ(tool_in(demo, MIVO_MKDB_BINARY, {"two.csv", "demo"}).status, 0);
  EXPECT_NE(print_in_mivo_rg(tmux).find("opened again"), std::string::npos) << tmux.last_capture();
  EXPECT_EQ(read_file(demo.file("demo.rpt")), phone_list_by_tool(demo));

  // New fields: nothing is printed until mivo_rg starts again.
  test::write_file(demo.file("other.csv"), "title,year\nMetropolis,1927\n");
  ASSERT_EQ(tool_in(demo, MIVO_MKDB_BINARY, {"other.csv", "demo"}).status, 0);
  std::filesystem::remove(demo.file("demo.rpt"));
  EXPECT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  EXPECT_TRUE(keys_then(tmux, {"p"}, ">>> Database fields changed -- restart mivo_rg to print <<<"));
  EXPECT_FALSE(std::filesystem::exists(demo.file("demo.rpt")));
  EXPECT_EQ(read_file(demo.file("tools.err")), "");
  demo.quit(tmux);
}

TEST(ChangedDatabaseE2E, ATagFileWrittenByAnotherProgramBesideAnImportIsATagFile) {
  DemoFolder demo;
  // 512 bytes, as any program that knows the format writes them: positions 2 and 3.
  test::write_file(demo.file("demo.tg"), test::tag_bytes({2, 3}));
  // An index whose entries another program rewrote: records 3, 2, 1 first, without marks.
  std::string index = read_file(demo.file("demo.x"));
  test::write_file(demo.file("demo.x"), test::index_bytes({3, 2, 1}) + index.substr(3 * 32));
  test::CommandResult printed = tool_in(demo, MIVO_SELECT_BINARY, {"--print", "demo"});
  ASSERT_EQ(printed.status, 0) << read_file(demo.file("tools.err"));
  // The tagged positions 2 and 3 name records 2 and 1, in that order.
  const std::string report = phone_list_by_tool(demo);
  const std::size_t second = report.find("Baxendale");  // record 2
  const std::size_t first = report.find("Abernethy");   // record 1
  EXPECT_NE(second, std::string::npos) << report;
  EXPECT_LT(second, first) << report;
  EXPECT_EQ(report.find("Carrow"), std::string::npos) << "record 3 is not tagged: " << report;
  TmuxSession tmux;
  demo.start(tmux);
  demo.quit(tmux);
  ASSERT_EQ(tool_in(demo, MIVO_SELECT_BINARY, {"--where", "city = Elmbridge", "demo"}).status, 0);
  EXPECT_EQ(read_file(demo.file("tools.err")), "");
}

// Runs a shell command as another user (nobody), with only PATH set.
test::CommandResult as_other_user(const std::string& command) {
  return test::run_shell("setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin sh -c " +
                         shell_quote(command) + " 2>&1");
}

TEST(ChangedDatabaseE2E, AUserWhoMayOnlyReadTheFolderReadsTheDatabase) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the tools as another user";
  DemoFolder demo;
  ASSERT_EQ(::chmod(demo.file("").c_str(), 0755), 0);
  ASSERT_EQ(::chmod(demo.file("mivo.cfg").c_str(), 0644), 0);
  const std::string report = phone_list_by_tool(demo);
  const std::string command = "cd " + shell_quote(demo.file("")) + " && " + shell_quote(MIVO_REPORT_BINARY) +
                              " --sheet 'Phone list' --output - demo mivo.cfg";
  // With the lock file mivo_mkdb left, readable as the database is: a shared lock.
  struct stat lock {}, db {};
  ASSERT_EQ(::stat(demo.file("demo.lock").c_str(), &lock), 0);
  ASSERT_EQ(::stat(demo.file("demo.db").c_str(), &db), 0);
  EXPECT_EQ(lock.st_mode & 07777, db.st_mode & 0666);
  test::CommandResult with_lock = as_other_user(command);
  EXPECT_EQ(with_lock.status, 0) << with_lock.output;
  EXPECT_EQ(with_lock.output, report);
  // Without one, which they cannot make there: read without it, and nothing left behind.
  std::filesystem::remove(demo.file("demo.lock"));
  test::CommandResult without = as_other_user(command);
  EXPECT_EQ(without.status, 0) << without.output;
  EXPECT_EQ(without.output, report);
  EXPECT_FALSE(std::filesystem::exists(demo.file("demo.lock")));
  // They may not change it.
  test::CommandResult select = as_other_user("cd " + shell_quote(demo.file("")) + " && " +
                                             shell_quote(MIVO_SELECT_BINARY) + " --where 'city = Elmbridge' demo");
  EXPECT_EQ(select.status, 1);
  EXPECT_EQ(select.output, "mivo_select: demo: cannot lock the database with demo.lock: Permission denied\n");
}

}  // namespace
}  // namespace mivo
