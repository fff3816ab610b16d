// Reads the configuration file into the settings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/files.h"

namespace mivo {

// The longest configuration line read, in bytes without its line end: far
// above any real line, low enough that a file of one endless line cannot
// take the memory.
constexpr std::size_t CONFIG_LINE_LIMIT = std::size_t{1} << 20;

// Something wrong in a configuration file: the line it is on (1 for the
// first; 0 for the file as a whole), and what is wrong with what was
// expected, starting with the key where the line names one. The texts are
// as the file has them: a caller that shows them makes them safe.
struct ConfigProblem {
  int line = 0;
  std::string text;
};

// What read_config found: the problem that made the file invalid, when it
// is, and the values that do not read as their key expects (a colour that is
// no colour, a number that is not all digits or does not fit 16 bits, a text
// longer than its setting holds), which the file may have all the same.
struct ConfigReport {
  std::optional<ConfigProblem> error;
  std::vector<ConfigProblem> warnings;
};

// Reads the file and stores the values it names. Done, or the failure, with
// the problem's text as its message: Failure::invalid at the first line in
// error (the lines before it are stored), Failure::unavailable when the file
// cannot be opened or read to its end (a read error, a line longer than
// CONFIG_LINE_LIMIT), with the system's reason where it gives one. When
// given, the report says what was found.
Outcome read_config(Files& files, const std::string& path, Settings& settings, ConfigReport* report = nullptr);

}  // namespace mivo
