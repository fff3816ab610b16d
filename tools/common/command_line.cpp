// Reading a tool's words against its options; its usage line, help, messages and version.
#include "common/command_line.h"

#include <algorithm>

#include "text/safe_text.h"

#ifndef MIVO_VERSION
// The build can define the version; its value has to be something that can be appended to a
// std::string, such as a string literal.
#define MIVO_VERSION "unknown"
#endif

namespace mivo::tool {
namespace {

// The options every tool has besides its own, for the help.
constexpr Option HELP_OPTION{"--help", "", "show this text"};
constexpr Option VERSION_OPTION{"--version", "", "show the version"};

const Option* find_option(std::span<const Option> known, std::string_view name) {
  auto it = std::find_if(known.begin(), known.end(), [&](const Option& o) { return o.name == name; });
  return it == known.end() ? nullptr : &*it;
}

// The option that takes a value named before the first "=" of the word, or nullptr.
const Option* option_before_equals(std::span<const Option> known, std::string_view word) {
  std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return nullptr;
  const Option* option = find_option(known, word.substr(0, equals));
  return option != nullptr && !option->value.empty() ? option : nullptr;
}

// The option and its value as the usage and the help name them: "--sort KEY".
std::string with_value(const Option& option) {
  return std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
}

// The number of words in the text, separated by blanks.
std::size_t words_in(std::string_view text) {
  std::size_t count = 0;
  bool in_word = false;
  for (char c : text) {
    if (c != ' ' && !in_word) ++count;
    in_word = c != ' ';
  }
  return count;
}

// True when a word of the operands ends in "...": it stands for one or more.
bool operand_repeats(std::string_view operands) {
  for (std::size_t at = operands.find("..."); at != std::string_view::npos; at = operands.find("...", at + 1)) {
    if (at + 3 == operands.size() || operands[at + 3] == ' ') return true;
  }
  return false;
}

// Reads the option that args[i] names, with its value, into the line, and
// moves i past a value given as the next word. Done when it reads, else a
// failure with the usage error's text, shown safely.
Outcome take_option(std::span<const Option> known, const std::vector<std::string>& args, std::size_t& i,
                    CommandLine& line) {
  const std::string& word = args[i];
  const Option* option = find_option(known, word);
  std::string value;
  if (option == nullptr) {
    option = option_before_equals(known, word);
    if (option == nullptr) return Outcome::failed("unknown option " + safe_text(word), Failure::invalid);
    value = word.substr(option->name.size() + 1);
  } else if (!option->value.empty()) {
    if (i + 1 == args.size()) return Outcome::failed(word + " needs a value", Failure::invalid);
    value = args[++i];
  }
  if (option->check != nullptr) {
    if (Outcome checked = option->check(value); !checked) {
      return Outcome::failed(safe_text(checked.message()), Failure::invalid);
    }
  }
  line.options.emplace_back(option->name, std::move(value));
  return {};
}

// Starts from a fresh CommandLine, so options and operands read before the request are dropped.
CommandLine asking(CommandLine::Request request) {
  CommandLine line;
  line.request = request;
  return line;
}

// A usage error: the message, when there is one, and the usage line.
CommandLine wrong(std::ostream& err, const Tool& tool, std::string_view text) {
  if (text.empty()) err << usage_line(tool) + "\n";
  else usage_error(err, tool, text);
  return asking(CommandLine::Request::usage_error);
}

}  // namespace

std::string usage_line(const Tool& tool) {
  std::string line = "Usage: " + std::string(tool.name);
  for (const Option& option : tool.options) line += " [" + with_value(option) + (option.repeats ? "]..." : "]");
  if (!tool.operands.empty()) line += " " + std::string(tool.operands);
  return line;
}

std::string help_text(const Tool& tool) {
  std::vector<const Option*> rows;
  for (const Option& option : tool.options) rows.push_back(&option);
  rows.push_back(&HELP_OPTION);
  rows.push_back(&VERSION_OPTION);
  std::size_t widest = 0;
  for (const Option* option : rows) widest = std::max(widest, with_value(*option).size());
  const std::string indent(2 + widest + 2, ' ');

  std::string text = usage_line(tool) + "\n";
  if (!tool.about.empty()) text += std::string(tool.about) + "\n";
  for (const Option* option : rows) {
    const std::string head = with_value(*option);
    text += "  " + head + std::string(widest - head.size() + 2, ' ');
    for (char c : option->help) text += c == '\n' ? "\n" + indent : std::string(1, c);
    text += "\n";
  }
  if (!tool.more.empty()) text += "\n" + std::string(tool.more);
  return text;
}

void tell(std::ostream& err, const Tool& tool, std::string_view text) {
  err << std::string(tool.name) + ": " + std::string(text) + "\n";
}

void tell_about(std::ostream& err, const Tool& tool, std::string_view file, std::string_view text) {
  tell(err, tool, safe_text(file) + ": " + std::string(text));
}

int refuse_about(std::ostream& err, const Tool& tool, std::string_view file, std::string_view text) {
  tell_about(err, tool, file, text);
  return EXIT_REFUSED;
}

int usage_error(std::ostream& err, const Tool& tool, std::string_view text) {
  err << std::string(tool.name) + ": " + std::string(text) + "\n" + usage_line(tool) + "\n";
  return EXIT_USAGE;
}

CommandLine read_command_line(const Tool& tool, const std::vector<std::string>& args, std::ostream& err) {
  CommandLine line;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (!options || word.size() < 2 || word[0] != '-') {
      line.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options = false;
      continue;
    }
    if (word == "--help" || word == "-h") return asking(CommandLine::Request::help);
    if (word == "--version") return asking(CommandLine::Request::version);
    if (Outcome taken = take_option(tool.options, args, i, line); !taken) return wrong(err, tool, taken.message());
  }
  const std::size_t wanted = words_in(tool.operands);
  if (line.operands.size() < wanted) return wrong(err, tool, tool.too_few);
  if (line.operands.size() > wanted && !operand_repeats(tool.operands)) return wrong(err, tool, tool.too_many);
  return line;
}

std::optional<int> answer_without_running(const Tool& tool, const CommandLine& line, std::ostream& out,
                                          std::ostream& err) {
  switch (line.request) {
    case CommandLine::Request::help:
      out << help_text(tool);
      return finish_output(tool, out, err, EXIT_DONE);
    case CommandLine::Request::version:
      out << std::string(tool.name) + " " + MIVO_VERSION + "\n";
      return finish_output(tool, out, err, EXIT_DONE);
    case CommandLine::Request::usage_error:
      return EXIT_USAGE;
    case CommandLine::Request::run:
      break;
  }
  return std::nullopt;
}

int finish_output(const Tool& tool, std::ostream& out, std::ostream& err, int status) {
  if (out.flush()) return status;
  tell(err, tool, "cannot write to standard output");
  return EXIT_REFUSED;
}

}  // namespace mivo::tool
