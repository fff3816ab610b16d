// The names of the files that keep a database's sheets, all formed from the sheets file's name.
#pragma once

#include <string>

namespace mivo {

struct SheetsFiles {
  std::string sheets;                // "<base>.rs": the sheets file
  std::string work;                  // "<base>.rs-": the sheets file as it was before the last rewrite
  std::string fresh;                 // "<base>.rs+": a new sheets file while it is written
  std::string work_copy;             // "<base>.rs-+": the next work file while it is copied
  std::string lock;                  // "<base>.rs.lock": held by every rewrite
  std::string unsaved;               // "<base>.rs.unsaved": changes kept at a signal
  std::string unsaved_fresh;         // "<base>.rs.unsaved+": a new unsaved file while it is written
  std::string layout;                // "<base>.rs.layout": what the sheets have beyond their blocks
  std::string layout_fresh;          // "<base>.rs.layout+": a new layout file while it is written
  std::string unsaved_layout;        // "<base>.rs.unsaved.layout": the layout file of the unsaved changes
  std::string unsaved_layout_fresh;  // "<base>.rs.unsaved.layout+": a new one while it is written
};

inline SheetsFiles sheets_files(const std::string& sheets_file) {
  const std::string unsaved = sheets_file + ".unsaved";
  return {sheets_file,           sheets_file + "-",         sheets_file + "+",        sheets_file + "-+",
          sheets_file + ".lock", unsaved,                   unsaved + "+",            sheets_file + ".layout",
          sheets_file + ".layout+", unsaved + ".layout",   unsaved + ".layout+"};
}

}  // namespace mivo
