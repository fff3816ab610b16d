// The entry of mivo_mkdb, which makes a database from a CSV file.
#include <iostream>
#include <string>
#include <vector>

#include "mkdb/mkdb_command.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mivo::PosixFiles files;
  return mivo::mkdb::run_mkdb(files, args, std::cout, std::cerr);
}
