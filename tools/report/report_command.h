// The mivo_report command: a database's report through one of its sheets, written with no terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/files.h"

namespace mivo::report_tool {

using tool::EXIT_DONE;
using tool::EXIT_REFUSED;  // a file was refused or could not be read, or the report could not be written whole
using tool::EXIT_USAGE;

// Runs the command on the words after the program name, reading and writing
// through `files`: the sheet names of --list, and the report for
// "--output -", to out, shown safely when out_is_terminal; messages to err.
// Returns the exit status. The entry of every tool takes the same
// (common/tool_main.h).
int run_report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
               bool out_is_terminal);

}  // namespace mivo::report_tool
