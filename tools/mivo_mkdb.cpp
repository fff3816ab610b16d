// The entry of mivo_mkdb, which makes a database from a CSV file.
#include "common/tool_main.h"
#include "mkdb/mkdb_command.h"

int main(int argc, char** argv) { return mivo::tool::run_tool(argc, argv, mivo::mkdb::run_mkdb); }
