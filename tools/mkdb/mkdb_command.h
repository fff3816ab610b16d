// The mivo_mkdb command: its arguments, the CSV file, the database written, the messages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace mivo::mkdb {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;  // the CSV file could not become a database, or writing failed
constexpr int EXIT_USAGE = 2;    // the command line was wrong

constexpr const char* USAGE = "Usage: mivo_mkdb [--tag all|none|N,M-K] [--pad] file.csv database";

// Runs the command on the words after the program name, reading and writing
// through `files`: a summary line to out on success, messages to err.
// Returns the exit status.
int run_mkdb(Files& files, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivo::mkdb
