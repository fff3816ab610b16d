// Tests for what every tool's command line shares: one entry, and the same answers to -h, --help, --version and an
// unknown option.
#include "common/tool_main.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mkdb/mkdb_command.h"
#include "report/report_command.h"
#include "select/select_command.h"
#include "sheet/sheet_command.h"

namespace mivo::tool {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Each call has its own files and streams, so no output carries over from one tool or option to
// the next. The arguments leave out the program name, so the name in the output has to come from
// the entry itself.
Outcome run(Entry entry, const std::vector<std::string>& args) {
  PosixFiles files;
  std::ostringstream out;
  std::ostringstream err;
  int status = entry(args, out, err, files, false);
  return {status, out.str(), err.str()};
}

TEST(ToolEntries, EveryToolAnswersHelpVersionAndAnUnknownOptionAlike) {
  const struct {
    std::string name;
    Entry entry;
  } tools[] = {
      {"mivo_mkdb", mkdb::run_mkdb},
      {"mivo_select", select::run_select},
      {"mivo_report", report_tool::run_report},
      {"mivo_sheet", sheet_tool::run_sheet},
  };
  for (const auto& t : tools) {
    const Outcome help = run(t.entry, {"--help"});
    EXPECT_EQ(help.status, EXIT_DONE) << t.name;
    // With a start of 0, rfind can match only at the very beginning, so 0 means that the help
    // opens with this text.
    EXPECT_EQ(help.out.rfind("Usage: " + t.name + " [", 0), 0u) << t.name << ": " << help.out;
    // The line break and blanks around the option tie the match to its own line in the list, so a
    // mention in running text does not count.
    EXPECT_NE(help.out.find("\n  --help "), std::string::npos) << t.name << ": " << help.out;
    EXPECT_NE(help.out.find("\n  --version "), std::string::npos) << t.name << ": " << help.out;
    EXPECT_EQ(help.err, "") << t.name;
    const Outcome h = run(t.entry, {"-h"});
    EXPECT_EQ(h.status, EXIT_DONE) << t.name;
    EXPECT_EQ(h.out, help.out) << t.name;
    EXPECT_EQ(h.err, "") << t.name;

    const Outcome version = run(t.entry, {"--version"});
    EXPECT_EQ(version.status, EXIT_DONE) << t.name;
    // MIVO_VERSION has to be a string literal, since it is joined to its neighbours before the +
    // is applied.
    EXPECT_EQ(version.out, t.name + " " MIVO_VERSION "\n") << t.name;

    const Outcome unknown = run(t.entry, {"-z"});
    // The first line of the help with its line break, which an unknown option must repeat on the
    // error stream after the complaint.
    const std::string usage = help.out.substr(0, help.out.find('\n') + 1);
    EXPECT_EQ(unknown.status, EXIT_USAGE) << t.name;
    EXPECT_EQ(unknown.out, "") << t.name;
    EXPECT_EQ(unknown.err, t.name + ": unknown option -z\n" + usage) << t.name;
  }
}

}  // namespace
}  // namespace mivo::tool
