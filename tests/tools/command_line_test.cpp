// Tests for the command-line reading every tool shares: options and their values, operands, help and version, and usage errors.
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace mivo::tool {
namespace {

const Tool TOOL{"mivo_try", "Usage: mivo_try [--size N] [--quiet] file", {}};
constexpr OptionSpec OPTIONS[] = {{"--size", true}, {"--quiet", false}};
using Options = std::vector<std::pair<std::string, std::string>>;
using Request = CommandLine::Request;

TEST(CommandLineTest, ReadsOptionsAndOperands) {
  const struct {
    std::vector<std::string> args;
    Options options;
    std::string operand;
  } cases[] = {
      {{"f"}, {}, "f"},
      {{"--size", "3", "f"}, {{"--size", "3"}}, "f"},
      {{"--size=3", "f"}, {{"--size", "3"}}, "f"},
      {{"--size=", "f"}, {{"--size", ""}}, "f"},
      {{"--size", "--quiet", "f"}, {{"--size", "--quiet"}}, "f"},  // a value may begin with a dash
      {{"f", "--quiet", "--size", "1", "--size", "2"}, {{"--quiet", ""}, {"--size", "1"}, {"--size", "2"}}, "f"},
      {{"-"}, {}, "-"},
      {{"--", "--quiet"}, {}, "--quiet"},
      {{"--quiet", "--", "-f"}, {{"--quiet", ""}}, "-f"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    CommandLine line = read_command_line(TOOL, OPTIONS, c.args, 1, err);
    EXPECT_EQ(line.request, Request::run) << testing::PrintToString(c.args);
    EXPECT_EQ(line.options, c.options) << testing::PrintToString(c.args);
    EXPECT_EQ(line.operands, std::vector<std::string>{c.operand}) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), "") << testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, HelpVersionAndUsageErrors) {
  const std::string usage = std::string(TOOL.usage) + "\n";
  const struct {
    std::vector<std::string> args;
    Request request;
    std::string err;
  } cases[] = {
      {{"--help"}, Request::help, ""},
      {{"-h", "--nonsense"}, Request::help, ""},  // answered as soon as it is read
      {{"--version"}, Request::version, ""},
      {{}, Request::usage_error, usage},
      {{"a", "b"}, Request::usage_error, usage},
      {{"--nonsense", "--help"}, Request::usage_error, "mivo_try: unknown option --nonsense\n" + usage},
      {{"-x", "f"}, Request::usage_error, "mivo_try: unknown option -x\n" + usage},
      {{"--quiet=1", "f"}, Request::usage_error, "mivo_try: unknown option --quiet=1\n" + usage},
      {{"--siz", "3", "f"}, Request::usage_error, "mivo_try: unknown option --siz\n" + usage},
      {{"f", "--size"}, Request::usage_error, "mivo_try: --size needs a value\n" + usage},
      {{"--\x1b[2J"}, Request::usage_error, "mivo_try: unknown option --\\x1B[2J\n" + usage},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    CommandLine line = read_command_line(TOOL, OPTIONS, c.args, 1, err);
    EXPECT_EQ(line.request, c.request) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, AnswersHelpAndVersionWithoutRunning) {
  const Tool with_help{"mivo_try", "Usage: mivo_try file", "Tries the file.\n"};
  const struct {
    const Tool& tool;
    Request request;
    std::optional<int> status;
    std::string out;
  } cases[] = {
      {TOOL, Request::help, EXIT_DONE, std::string(TOOL.usage) + "\n"},
      {with_help, Request::help, EXIT_DONE, "Usage: mivo_try file\nTries the file.\n"},
      {TOOL, Request::version, EXIT_DONE, "mivo_try " MIVO_VERSION "\n"},
      {TOOL, Request::usage_error, EXIT_USAGE, ""},
      {TOOL, Request::run, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    CommandLine line;
    line.request = c.request;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(answer_without_running(c.tool, line, out, err), c.status) << static_cast<int>(c.request);
    EXPECT_EQ(out.str(), c.out) << static_cast<int>(c.request);
    EXPECT_EQ(err.str(), "") << static_cast<int>(c.request);
  }
}

// A stream buffer that takes nothing, as a full disk.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CommandLineTest, AnOutputThatCannotBeWrittenFailsWithAMessage) {
  for (Request request : {Request::help, Request::version}) {
    CommandLine line;
    line.request = request;
    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(answer_without_running(TOOL, line, out, err), EXIT_REFUSED) << static_cast<int>(request);
    EXPECT_EQ(err.str(), "mivo_try: cannot write to standard output\n") << static_cast<int>(request);
  }
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  tell(out, TOOL, "summary");
  EXPECT_EQ(finish_output(TOOL, out, err, EXIT_DONE), EXIT_REFUSED);
  std::ostringstream fine;
  tell(fine, TOOL, "summary");
  EXPECT_EQ(finish_output(TOOL, fine, err, EXIT_DONE), EXIT_DONE);
}

TEST(CommandLineTest, MessagesBeginWithTheToolsName) {
  std::ostringstream err;
  tell(err, TOOL, "db.x: missing index");
  EXPECT_EQ(usage_error(err, TOOL, "--list takes no --size"), EXIT_USAGE);
  EXPECT_EQ(err.str(), "mivo_try: db.x: missing index\n"
                       "mivo_try: --list takes no --size\n" + std::string(TOOL.usage) + "\n");
}

}  // namespace
}  // namespace mivo::tool
