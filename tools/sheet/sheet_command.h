// The mivo_sheet command: a sheet of a database written as a text template, and a template stored as a sheet.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/files.h"

namespace mivo::sheet_tool {

using tool::EXIT_DONE;
using tool::EXIT_REFUSED;  // the sheet or the template was refused, or a file could not be read or written
using tool::EXIT_USAGE;

// Runs the command on the words after the program name, reading and writing
// through `files`: the template of --export to out (shown safely when
// out_is_terminal), messages to err. Returns the exit status. The entry of
// every tool takes the same (common/tool_main.h).
int run_sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
              bool out_is_terminal);

}  // namespace mivo::sheet_tool
