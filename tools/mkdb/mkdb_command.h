// The mivo_mkdb command: its arguments, the CSV file, the database written, the messages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/files.h"

namespace mivo::mkdb {

using tool::EXIT_DONE;
using tool::EXIT_REFUSED;  // the CSV file could not become a database, or writing failed
using tool::EXIT_USAGE;

// Runs the command on the words after the program name, reading and writing
// through `files`: a summary line to out on success, its name shown safely
// wherever out goes; messages to err. Returns the exit status. The entry of
// every tool takes the same (common/tool_main.h).
int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
             bool out_is_terminal);

}  // namespace mivo::mkdb
