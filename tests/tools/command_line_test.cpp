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

// Counts are written in digits.
Outcome check_count(std::string_view value) {
  // An empty value passes, since there is no character in it to find, and so does "12"; in "3x"
  // the search stops at the x. The empty Outcome returned here means success.
  if (value.find_first_not_of("0123456789") == std::string_view::npos) return {};
  // The value goes into the message byte for byte. The escaped \x1B that a test below expects is
  // therefore put in later, where the message is written out.
  return Outcome::failed("--count takes digits, not " + std::string(value), Failure::invalid);
}

// The usage line and the help list the options in this order, and the tests compare both word for
// word. An option without .value takes none, so "--quiet=1" is refused as an unknown option.
constexpr Option OPTIONS[] = {
    {.name = "--size", .value = "N", .help = "the size"},
    {.name = "--quiet", .help = "say nothing"},
    {.name = "--count", .value = "N", .help = "how many", .check = check_count},
};
const Tool TOOL{.name = "mivo_try", .options = OPTIONS, .operands = "file"};
// There is no newline at the end, because usage_line returns the line bare; each test adds its
// own.
const std::string USAGE = "Usage: mivo_try [--size N] [--quiet] [--count N] file";
using Options = std::vector<std::pair<std::string, std::string>>;
using Request = CommandLine::Request;

// Options are read on both sides of the operand, up to a "--", after which "--quiet" is itself an
// operand. A lone "-" is an operand too.
TEST(CommandLineTest, ReadsOptionsAndOperands) {
  const struct {
    std::vector<std::string> args;
    // The pairs keep the order of the command line, and a repeated option keeps both its entries:
    // "--size 1 --size 2" gives two. An option that takes no value is stored with an empty string,
    // just as "--size=" is.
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
    CommandLine line = read_command_line(TOOL, c.args, err);
    EXPECT_EQ(line.request, Request::run) << testing::PrintToString(c.args);
    EXPECT_EQ(line.options, c.options) << testing::PrintToString(c.args);
    EXPECT_EQ(line.operands, std::vector<std::string>{c.operand}) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), "") << testing::PrintToString(c.args);
  }
}

// Words are read from left to right and the first one that settles the request wins, so some cases
// hold the same kind of words in both orders: "-h --nonsense" is help, "--nonsense --help" an
// error. Names must be whole: "--siz" does not stand for "--size". A wrong number of operands
// gives the usage line with no message before it.
TEST(CommandLineTest, HelpVersionAndUsageErrors) {
  const std::string usage = USAGE + "\n";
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
      // A value is checked as it is read, before what follows it.
      {{"--count", "3x", "--help"}, Request::usage_error, "mivo_try: --count takes digits, not 3x\n" + usage},
      {{"--count=\x1b[2J", "f"}, Request::usage_error, "mivo_try: --count takes digits, not \\x1B[2J\n" + usage},
      {{"--help", "--count", "3x"}, Request::help, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    CommandLine line = read_command_line(TOOL, c.args, err);
    EXPECT_EQ(line.request, c.request) << testing::PrintToString(c.args);
    // For help and version nothing may be written at this stage; their text comes from
    // answer_without_running, once the request is known.
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
  }
}

// The two words in .operands ask for two operands, so none and one both get the too_few text, and
// three get the too_many text. The usage line still follows either.
TEST(CommandLineTest, TheToolsOwnWordsForTooFewOrTooManyOperands) {
  const Tool named{.name = "mivo_try",
                   .options = OPTIONS,
                   .operands = "database config-file",
                   .too_few = "name the database and the configuration",
                   .too_many = "only a database and a configuration"};
  const std::string usage = "Usage: mivo_try [--size N] [--quiet] [--count N] database config-file\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "mivo_try: name the database and the configuration\n" + usage},
      {{"db"}, "mivo_try: name the database and the configuration\n" + usage},
      {{"db", "cfg", "x"}, "mivo_try: only a database and a configuration\n" + usage},
      {{"db", "cfg"}, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    CommandLine line = read_command_line(named, c.args, err);
    // An empty expected message doubles as the mark of a command line that is accepted.
    EXPECT_EQ(line.request, c.err.empty() ? Request::run : Request::usage_error) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, AnOperandEndingInDotsTakesOneOrMore) {
  // The word with dots needs at least one operand and "database" needs one more, so the least is
  // two: "db" alone is refused, while "a b c db" passes with three files.
  const Tool files{.name = "mivo_try", .operands = "file... database"};
  const std::string usage = "Usage: mivo_try file... database\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, usage},
      {{"db"}, usage},
      {{"a", "db"}, ""},
      {{"a", "b", "c", "db"}, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    CommandLine line = read_command_line(files, c.args, err);
    EXPECT_EQ(line.request, c.err.empty() ? Request::run : Request::usage_error) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
    // The operands come back as one flat list in the order given, not split between "file..." and
    // "database". A refused line is not compared, since its operands have no promised content
    // here.
    if (c.err.empty()) {
      EXPECT_EQ(line.operands, c.args);
    }
  }
}

TEST(CommandLineTest, TheUsageLineAndTheHelpAreMadeFromTheOptions) {
  // .repeats puts "..." after the option's bracket in the usage line. The newline inside .help
  // starts a second line, which must be indented to the same column as the first: 2 blanks, the 12
  // characters of "--where EXPR" and 2 more blanks make 16.
  constexpr Option WHERE_AND_ALL[] = {
      {.name = "--where",
       .value = "EXPR",
       .help = "only what EXPR holds for;\nseveral are joined by and",
       .repeats = true},
      {.name = "--all", .help = "everything"},
  };
  // Both .about and .more bring their own final newline. The help sets each apart from the option
  // list with an empty line; when they are missing, as in TOOL, those empty lines go as well.
  const Tool tool{.name = "mivo_try",
                  .options = WHERE_AND_ALL,
                  .operands = "a b",
                  .about = "Tries a and b.\n",
                  .more = "See mivo_try(1).\n"};
  EXPECT_EQ(usage_line(tool), "Usage: mivo_try [--where EXPR]... [--all] a b");
  EXPECT_EQ(help_text(tool),
            "Usage: mivo_try [--where EXPR]... [--all] a b\n"
            "Tries a and b.\n"
            "\n"
            "  --where EXPR  only what EXPR holds for;\n"
            "                several are joined by and\n"
            "  --all         everything\n"
            "  --help        show this text\n"
            "  --version     show the version\n"
            "\n"
            "See mivo_try(1).\n");
  // Without words of its own, the help is the usage line and the options,
  // in a column after the longest, --version here.
  EXPECT_EQ(help_text(TOOL),
            USAGE + "\n"
            "  --size N   the size\n"
            "  --quiet    say nothing\n"
            "  --count N  how many\n"
            "  --help     show this text\n"
            "  --version  show the version\n");
}

// A status means the tool is finished and should exit with it; nullopt for Request::run tells it
// to go on with its work. A usage error prints nothing here, because read_command_line has already
// written the message.
TEST(CommandLineTest, AnswersHelpAndVersionWithoutRunning) {
  const struct {
    Request request;
    std::optional<int> status;
    std::string out;
  } cases[] = {
      {Request::help, EXIT_DONE, help_text(TOOL)},
      {Request::version, EXIT_DONE, "mivo_try " MIVO_VERSION "\n"},
      {Request::usage_error, EXIT_USAGE, ""},
      {Request::run, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    CommandLine line;
    line.request = c.request;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(answer_without_running(TOOL, line, out, err), c.status) << static_cast<int>(c.request);
    EXPECT_EQ(out.str(), c.out) << static_cast<int>(c.request);
    EXPECT_EQ(err.str(), "") << static_cast<int>(c.request);
  }
}

// A stream buffer that takes nothing, as a full disk.
class FullDisk : public std::streambuf {
 protected:
  // Returning eof makes the write of a single character fail, which the stream then remembers in
  // its state.
  int_type overflow(int_type) override { return traits_type::eof(); }
  // A count lower than the one asked for tells the stream that the write failed, so longer text
  // fails like a single character does.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CommandLineTest, AnOutputThatCannotBeWrittenFailsWithAMessage) {
  for (Request request : {Request::help, Request::version}) {
    CommandLine line;
    line.request = request;
    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    // The request itself was answered, yet the status is EXIT_REFUSED and not EXIT_DONE: text that
    // never reached its reader does not count as done.
    EXPECT_EQ(answer_without_running(TOOL, line, out, err), EXIT_REFUSED) << static_cast<int>(request);
    EXPECT_EQ(err.str(), "mivo_try: cannot write to standard output\n") << static_cast<int>(request);
  }
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  // tell gives no sign of the failed write; it stays in the state of the stream until
  // finish_output is handed the same stream.
  tell(out, TOOL, "summary");
  EXPECT_EQ(finish_output(TOOL, out, err, EXIT_DONE), EXIT_REFUSED);
  std::ostringstream fine;
  tell(fine, TOOL, "summary");
  // On a stream that works, the status passed in comes back unchanged, so finish_output can stand
  // last in a tool's run.
  EXPECT_EQ(finish_output(TOOL, fine, err, EXIT_DONE), EXIT_DONE);
}

TEST(CommandLineTest, MessagesBeginWithTheToolsName) {
  std::ostringstream err;
  tell(err, TOOL, "db.x: missing index");
  // usage_error hands back the exit status, so a tool can write the message and return in one
  // statement. Unlike tell, it adds the usage line after the message.
  EXPECT_EQ(usage_error(err, TOOL, "--list takes no --size"), EXIT_USAGE);
  EXPECT_EQ(err.str(), "mivo_try: db.x: missing index\n"
                       "mivo_try: --list takes no --size\n" + USAGE + "\n");
}

}  // namespace
}  // namespace mivo::tool
