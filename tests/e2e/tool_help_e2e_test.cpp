// The real tools asked for help: -h and --help answer alike, on standard output, with exit 0.
#include <gtest/gtest.h>

#include <string>

#include "support/tmux.h"

namespace mivo {
namespace {

using test::shell_quote;

// Runs each tool in the table with --help and with -h, standard error joined to the output, and
// requires exit 0 and the same text from both.
TEST(ToolHelpE2E, EveryToolAnswersDashHAsItAnswersHelp) {
  const struct {
    const char* program;
    std::string name;
  } tools[] = {
      {MIVO_MKDB_BINARY, "mivo_mkdb"},
      {MIVO_SELECT_BINARY, "mivo_select"},
      {MIVO_REPORT_BINARY, "mivo_report"},
      {MIVO_SHEET_BINARY, "mivo_sheet"},
  };
  for (const auto& t : tools) {
    const test::CommandResult help = test::run_shell(shell_quote(t.program) + " --help 2>&1");
    const test::CommandResult h = test::run_shell(shell_quote(t.program) + " -h 2>&1");
    EXPECT_EQ(help.status, 0) << t.name;
    EXPECT_EQ(h.status, 0) << t.name;
    EXPECT_EQ(h.output, help.output) << t.name;
    // Searching backwards from position 0 can match only at the very start, so even a warning
    // ahead of the usage line fails here.
    EXPECT_EQ(help.output.rfind("Usage: " + t.name + " [", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("\n  --version "), std::string::npos) << help.output;
  }
}

}  // namespace
}  // namespace mivo
