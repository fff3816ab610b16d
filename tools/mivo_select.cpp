// The entry of mivo_select, which chooses and orders a database's records and tags them.
#include "common/tool_main.h"
#include "select/select_command.h"

int main(int argc, char** argv) { return mivo::tool::run_tool(argc, argv, mivo::select::run_select); }
