// What the package's command-line tools share: their exit statuses, their messages, their options declared in a
// table, and the reading of their words against it.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/outcome.h"

namespace mivo::tool {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;  // the tool could not do what it was asked, or failed doing it
constexpr int EXIT_USAGE = 2;    // the command line was wrong

// An option a tool knows, declared once: the usage line and the help are
// made from it.
struct Option {
  std::string_view name = {};   // the long name with its dashes: "--sort"
  std::string_view value = {};  // what its value is called ("KEY"); empty for an option that takes none
  std::string_view help = {};   // what --help says of it, its lines separated by LF
  bool repeats = false;         // may be given again, each time with a value of its own: "[--sort KEY]..."
  // Checks a value when it is read: done when it will do, else a failure
  // with the usage error's text, which is shown safely. Nothing to check
  // when null.
  Outcome (*check)(std::string_view value) = nullptr;
};

// A tool as its messages, its usage line and its help name it.
struct Tool {
  std::string_view name = {};  // the program's name, and the start of every message
  std::span<const Option> options = {};
  // The operands as the usage line names them, one word each: "file.csv
  // database". A word ending in "..." stands for one or more operands:
  // "file.csv... database" takes two or more.
  std::string_view operands = {};
  std::string_view about = {};     // what the help says before the options, its lines ended by LF; may be empty
  std::string_view more = {};      // ... and after them; may be empty
  // The usage error's text for fewer or more operands than `operands`
  // names; where it is empty, the usage line alone says so.
  std::string_view too_few = {};
  std::string_view too_many = {};
};

// "Usage: ", the name, every option in brackets with its value, and the operands.
std::string usage_line(const Tool& tool);
// What --help shows: the usage line; the tool's `about` and a blank line;
// every option with its value and its help, then --help and --version, the
// help in a column of its own after the longest; and a blank line and the
// tool's `more`.
std::string help_text(const Tool& tool);

// Writes "name: text" and a line end to err in one piece, so that a message
// reaches an unbuffered standard error whole.
void tell(std::ostream& err, const Tool& tool, std::string_view text);
// Tells "name: file: text", the file's name shown safely.
void tell_about(std::ostream& err, const Tool& tool, std::string_view file, std::string_view text);
// The same; EXIT_REFUSED.
int refuse_about(std::ostream& err, const Tool& tool, std::string_view file, std::string_view text);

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
// are read. An unknown option, an option without its value, a value that
// its option's check refuses and a number of operands other than the tool
// names are usage errors, whose message (where there is one) and the usage
// line have then gone to err.
CommandLine read_command_line(const Tool& tool, const std::vector<std::string>& args, std::ostream& err);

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
