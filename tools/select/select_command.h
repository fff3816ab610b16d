// The mivo_select command: its arguments, the records chosen and ordered, the new index and tags or the CSV text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/files.h"

namespace mivo::select {

// EXIT_REFUSED: the database could not be read, or its files could not be
// written; EXIT_USAGE: the command line was wrong: options, expressions,
// sort keys or field names.
using tool::EXIT_DONE;
using tool::EXIT_REFUSED;
using tool::EXIT_USAGE;

constexpr const char* USAGE =
    "Usage: mivo_select [--where EXPR]... [--sort KEY]... [--dates dmy|mdy] [--limit N] [--print] database";

// Runs the command on the words after the program name, with the database's
// files reached through `files`: the summary line or the CSV text to out,
// messages to err. When out is a terminal, what goes there shows control
// characters escaped. Returns the exit status.
int run_select(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
               bool out_is_terminal);

}  // namespace mivo::select
