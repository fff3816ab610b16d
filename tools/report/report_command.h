// The mivo_report command: a database's report through one of its sheets, written with no terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/platform.h"

namespace mivo::report_tool {

using tool::EXIT_DONE;
using tool::EXIT_REFUSED;  // a file was refused or could not be read, or the report could not be written whole
using tool::EXIT_USAGE;

constexpr const char* USAGE = "Usage: mivo_report [--sheet NAME] [--output FILE] [--list] database config-file";

// Runs the command on the words after the program name, with the files of
// the platform: the report, or the sheet names of --list, or the report
// itself for "--output -", to out; messages to err. Returns the exit status.
int run_report(Platform& platform, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivo::report_tool
