// The entry of mivo_report, which writes a database's report through one of its sheets.
#include "common/tool_main.h"
#include "report/report_command.h"

int main(int argc, char** argv) { return mivo::tool::run_tool(argc, argv, mivo::report_tool::run_report); }
