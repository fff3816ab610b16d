// The mivo_select command: its arguments, the records chosen and ordered, the new index and tags or the CSV text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace mivo::select {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;  // the database could not be read, or its files could not be written
constexpr int EXIT_USAGE = 2;    // the command line was wrong: options, expressions, sort keys or field names

constexpr const char* USAGE = "Usage: mivo_select [--where EXPR]... [--sort KEY]... [--limit N] [--print] database";

// Runs the command on the words after the program name, with the database's
// files reached through `files`: the summary line or the CSV text to out,
// messages to err. When out is a terminal, what goes there shows control
// characters escaped. Returns the exit status.
int run_select(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
               bool out_is_terminal);

}  // namespace mivo::select
