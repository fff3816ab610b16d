// The sheets file of one database: scanning its names, storing and dropping sheets, loading one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "ui/screen.h"

namespace mivo {

// The sheet loaded at start-up, when the sheets file has it.
constexpr std::string_view DEFAULT_SHEET_NAME = "*default*";

class SheetStore {
 public:
  // The work file is the sheets file's name with "-" appended.
  SheetStore(Files& files, Screen& screen, Sheet& sheet, SheetList& list, std::string sheets_file_name);

  const std::string& sheets_file_name() const { return sheets_file_; }
  const std::string& work_file_name() const { return work_file_; }
  // The sheets file's name with "+" appended: a new sheets file while it is written.
  const std::string& new_file_name() const { return new_file_; }

  // Fills the sheet list from the marker lines of the sheets file, in file
  // order. A missing file gives an empty list. Names longer than
  // SHEET_NAME_LONGEST, names ending in CR and names after the first
  // SHEETS_MAX are not listed; their blocks stay in the file. When there is
  // no sheets file but a work file, the work file is read instead (here and
  // when a sheet is loaded): a store ended before it was done.
  void scan_sheet_names();

  // Writes a new sheets file: with no name, the current sheet under its name
  // first, then every block of other names; with a name, every block but
  // those of that name. Lines in front of the first block stay in front.
  // The new file is written as new_file_name() and renamed into place once
  // whole; the previous file is left as the work file. On any failure the
  // previous file is back under its name (or, should even that rename fail,
  // is the work file, which is then read in its place), a message is shown
  // and the result is false. Storing the current sheet clears its modified flag.
  bool rewrite_sheets_file(const std::string* drop_name);

  // Replaces the current sheet by the first block of that name. Every load
  // starts from an empty sheet, and ends unmodified; a sheet whose lines do
  // not read is cleared after "Corrupt sheet (cleared)".
  void load_named(const std::string& name);
  // Loads "*default*" when the list has it; otherwise changes nothing.
  void load_sheet_at_start();

 private:
  // The file the stored sheets are read from: the sheets file, or the work
  // file when only that one is there. nullptr when neither can be read.
  std::unique_ptr<File> open_stored();
  // Ends a failed rewrite: the new file goes, the message is shown; false.
  bool discard_new_file(File& new_file, std::string_view message);

  Files& files_;
  Screen& screen_;
  Sheet& sheet_;
  SheetList& list_;
  std::string sheets_file_;
  std::string work_file_;
  std::string new_file_;
};

}  // namespace mivo
