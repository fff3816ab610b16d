// The entry of mivo_sheet, which writes a database's sheet as a text template and stores a template as a sheet.
#include "common/tool_main.h"
#include "sheet/sheet_command.h"

int main(int argc, char** argv) { return mivo::tool::run_tool(argc, argv, mivo::sheet_tool::run_sheet); }
