// The real tools with a standard output that cannot be written (a full
// disk, /dev/full): every one fails with a message instead of exiting 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/demo_folder.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::read_file;
using test::shell_quote;

// Runs each command of the table twice through the shell, from inside one demo folder: first with
// standard output on /dev/full, which opens normally but refuses writes as a full disk does, then
// with the output captured. The first run must exit with 1 and leave exactly the row's message on
// standard error. The second must exit with 0 and print something, which shows that the output,
// not the arguments, made the first one fail.
TEST(StandardOutputE2E, EveryToolFailsWhenItsOutputCannotBeWritten) {
  test::DemoFolder demo;
  const std::string examples = MIVO_DEMO_DIR;
  const struct {
    const char* program;
    std::vector<std::string> args;
    std::string message;  // the whole of standard error
  } cases[] = {
      {MIVO_MKDB_BINARY, {"--help"}, "mivo_mkdb: cannot write to standard output\n"},
      {MIVO_MKDB_BINARY, {"--version"}, "mivo_mkdb: cannot write to standard output\n"},
      {MIVO_MKDB_BINARY, {examples + "/customers.csv", "copy"}, "mivo_mkdb: cannot write to standard output\n"},
      {MIVO_SELECT_BINARY, {"--help"}, "mivo_select: cannot write to standard output\n"},
      {MIVO_SELECT_BINARY, {"--version"}, "mivo_select: cannot write to standard output\n"},
      {MIVO_SELECT_BINARY, {"--where", "city = Elmbridge", "demo"}, "mivo_select: cannot write to standard output\n"},
      {MIVO_SELECT_BINARY, {"--print", "demo"}, "mivo_select: cannot write the records to standard output\n"},
      {MIVO_REPORT_BINARY, {"--help"}, "mivo_report: cannot write to standard output\n"},
      {MIVO_REPORT_BINARY, {"--version"}, "mivo_report: cannot write to standard output\n"},
      {MIVO_REPORT_BINARY, {"--list", "demo", "mivo.cfg"}, "mivo_report: cannot write to standard output\n"},
      {MIVO_REPORT_BINARY, {"--output", "-", "demo", "mivo.cfg"},
       "mivo_report: standard output: Cannot write report file\n"},
  };
  for (const auto& c : cases) {
    std::string command = "cd " + shell_quote(demo.file("")) + " && " + shell_quote(c.program);
    for (const std::string& a : c.args) command += " " + shell_quote(a);
    // Leaves out the cd into the demo folder, so that a failure names just the program and its
    // arguments; 3 is the length of "&& ".
    const std::string what = command.substr(command.find("&& ") + 3);
    test::CommandResult to_full =
        test::run_shell(command + " >/dev/full 2>" + shell_quote(demo.file("err")));
    EXPECT_EQ(to_full.status, 1) << what;
    // Read before the second run, whose redirection empties the same err file.
    EXPECT_EQ(read_file(demo.file("err")), c.message) << what;
    // Written where it can be, the same command does its work with exit 0.
    test::CommandResult to_pipe = test::run_shell(command + " 2>" + shell_quote(demo.file("err")));
    EXPECT_EQ(to_pipe.status, 0) << what << ": " << read_file(demo.file("err"));
    // Any text will do here; what the tools print is not compared.
    EXPECT_NE(to_pipe.output, "") << what;
  }
}

}  // namespace
}  // namespace mivo
