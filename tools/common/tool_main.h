// The entry every tool has, and the main function that runs it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace mivo::tool {

// A tool's entry: it runs the tool on the words after the program's name,
// writing to out and err and reaching files through `files`; out_is_terminal
// tells it that what goes to out is shown on a terminal. Returns the exit
// status. The tests call the entries in-process with streams and files of
// their own.
using Entry = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
                      bool out_is_terminal);

// A tool's main: runs the entry on the program's words, the standard output
// and error, and the system's files.
int run_tool(int argc, char** argv, Entry entry);

}  // namespace mivo::tool
