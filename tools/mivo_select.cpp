// The entry of mivo_select, which chooses and orders a database's records and tags them.
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/standard_streams.h"
#include "select/select_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mivo::PosixFiles files;
  return mivo::select::run_select(args, std::cout, std::cerr, files, mivo::standard_output_is_terminal());
}
