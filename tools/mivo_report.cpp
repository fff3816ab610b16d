// The entry of mivo_report, which writes a database's report through one of its sheets.
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/standard_streams.h"
#include "report/report_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mivo::PosixFiles files;
  return mivo::report_tool::run_report(args, std::cout, std::cerr, files, mivo::standard_output_is_terminal());
}
