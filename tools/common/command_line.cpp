// Reading a tool's words into options and operands; its messages, help and version.
#include "common/command_line.h"

#include <algorithm>

#include "text/safe_text.h"

#ifndef MIVO_VERSION
#define MIVO_VERSION "unknown"
#endif

namespace mivo::tool {
namespace {

const OptionSpec* find_option(std::span<const OptionSpec> known, std::string_view name) {
  auto it = std::find_if(known.begin(), known.end(), [&](const OptionSpec& o) { return o.name == name; });
  return it == known.end() ? nullptr : &*it;
}

// The option that takes a value named before the first "=" of the word, or nullptr.
const OptionSpec* option_before_equals(std::span<const OptionSpec> known, std::string_view word) {
  std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return nullptr;
  const OptionSpec* option = find_option(known, word.substr(0, equals));
  return option != nullptr && option->takes_value ? option : nullptr;
}

CommandLine asking(CommandLine::Request request) {
  CommandLine line;
  line.request = request;
  return line;
}

// A usage error: the message, when there is one, and the usage line.
CommandLine wrong(std::ostream& err, const Tool& tool, std::string_view text) {
  if (text.empty()) err << std::string(tool.usage) + "\n";
  else usage_error(err, tool, text);
  return asking(CommandLine::Request::usage_error);
}

}  // namespace

void tell(std::ostream& err, const Tool& tool, std::string_view text) {
  err << std::string(tool.name) + ": " + std::string(text) + "\n";
}

int usage_error(std::ostream& err, const Tool& tool, std::string_view text) {
  err << std::string(tool.name) + ": " + std::string(text) + "\n" + std::string(tool.usage) + "\n";
  return EXIT_USAGE;
}

CommandLine read_command_line(const Tool& tool, std::span<const OptionSpec> known,
                              const std::vector<std::string>& args, std::size_t operands, std::ostream& err) {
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
    } else if (word == "--help" || word == "-h") {
      return asking(CommandLine::Request::help);
    } else if (word == "--version") {
      return asking(CommandLine::Request::version);
    } else if (const OptionSpec* option = find_option(known, word)) {
      if (!option->takes_value) {
        line.options.emplace_back(word, "");
      } else if (i + 1 < args.size()) {
        line.options.emplace_back(word, args[++i]);
      } else {
        return wrong(err, tool, word + " needs a value");
      }
    } else if (const OptionSpec* with_value = option_before_equals(known, word)) {
      line.options.emplace_back(with_value->name, word.substr(with_value->name.size() + 1));
    } else {
      return wrong(err, tool, "unknown option " + safe_text(word));
    }
  }
  if (line.operands.size() != operands) return wrong(err, tool, "");
  return line;
}

std::optional<int> answer_without_running(const Tool& tool, const CommandLine& line, std::ostream& out,
                                          std::ostream& err) {
  switch (line.request) {
    case CommandLine::Request::help:
      out << std::string(tool.usage) + "\n" + std::string(tool.help);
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
