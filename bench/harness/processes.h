// Runs other programs as processes, their standard streams on files, and times them.
#pragma once

#include <string>
#include <vector>

namespace mivo::bench {

// One program and its arguments; argv[0] is the program's path.
using Command = std::vector<std::string>;

// Runs the commands as a pipeline, each one's output the next one's input,
// the first reading nothing, the last writing to the file `output` (created
// or truncated), everyone's messages to output + ".err"; waits for all of
// them. The milliseconds from just before the output file is opened to the
// last exit. Throws, with the commands' messages, when one fails.
double run_timed(const std::vector<Command>& pipeline, const std::string& output);

// The path of the program on PATH, or empty when there is none.
std::string find_on_path(const std::string& name);

}  // namespace mivo::bench
