// What the package's command-line tools share: their exit statuses, their messages, and the reading of their words.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo::tool {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;  // the tool could not do what it was asked, or failed doing it
constexpr int EXIT_USAGE = 2;    // the command line was wrong

// A tool as its messages and its answers to --help and --version name it.
struct Tool {
  std::string_view name;   // the program's name, and the start of every message
  std::string_view usage;  // the usage line
  std::string_view help;   // what --help shows after the usage line; may be empty
};

// Writes "name: text" and a line end to err in one piece, so that a message
// reaches an unbuffered standard error whole.
void tell(std::ostream& err, const Tool& tool, std::string_view text);

// An option the tool knows, by its long name with the dashes ("--tag").
struct OptionSpec {
  std::string_view name;
  bool takes_value = false;
};

// The words of a command line read against the tool's options.
struct CommandLine {
  enum class Request { run, help, version, usage_error };
  Request request = Request::run;
  std::vector<std::pair<std::string, std::string>> options;  // name and value (empty for a flag), in order
  std::vector<std::string> operands;
};

// Reads the words after the program's name. An option takes its value as
// the next word or after "=" ("--tag 1", "--tag=1"); "--" ends the options,
// and "-" is an operand. --help (or -h) and --version answer as soon as they
// are read. An unknown option, an option without its value, and a number of
// operands other than `operands` are usage errors, whose message (where there
// is one) and the usage line have then gone to err.
CommandLine read_command_line(const Tool& tool, std::span<const OptionSpec> known,
                              const std::vector<std::string>& args, std::size_t operands, std::ostream& err);

// Shows the help or the version on out for those requests. The exit status
// of a command line that asks for no run (EXIT_REFUSED, after the message on
// err, when out could not be written), nothing for one that does.
std::optional<int> answer_without_running(const Tool& tool, const CommandLine& line, std::ostream& out,
                                          std::ostream& err);

// Flushes out. When what went to it could not all be written (a full disk,
// a closed pipe), says so on err and gives EXIT_REFUSED; otherwise `status`.
int finish_output(const Tool& tool, std::ostream& out, std::ostream& err, int status);

// Writes the message and the usage line to err; EXIT_USAGE.
int usage_error(std::ostream& err, const Tool& tool, std::string_view text);

}  // namespace mivo::tool
