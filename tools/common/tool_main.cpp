// Running a tool on the program's words, its standard streams and the system's files.
#include "common/tool_main.h"

#include <iostream>

#include "platform/standard_streams.h"

namespace mivo::tool {

int run_tool(int argc, char** argv, Entry entry) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  PosixFiles files;
  return entry(args, std::cout, std::cerr, files, standard_output_is_terminal());
}

}  // namespace mivo::tool
