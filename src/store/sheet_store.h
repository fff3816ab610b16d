// The sheets file of one database: scanning its names, storing and dropping sheets, loading one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "store/store_outcome.h"

namespace mivo {

class BufferedWriter;

// The sheet loaded at start-up, when the sheets file has it.
constexpr std::string_view DEFAULT_SHEET_NAME = "*default*";
// The message of a load whose sheet's lines do not read.
constexpr std::string_view CORRUPT_SHEET = "Corrupt sheet (cleared)";

// The sheets file of the database with that base name: "<base>.rs".
std::string sheets_file_name(const std::string& base_name);

// Every operation reports its outcome and message as a value; nothing here
// draws or waits for a key.
class SheetStore {
 public:
  // The work file is the sheets file's name with "-" appended.
  SheetStore(Files& files, Sheet& sheet, SheetList& list, std::string sheets_file_name);

  const std::string& sheets_file_name() const { return sheets_file_; }
  const std::string& work_file_name() const { return work_file_; }
  // The sheets file's name with "+" appended: a new sheets file while it is written.
  const std::string& new_file_name() const { return new_file_; }
  // The file the stored sheets are read from: the sheets file, or the work
  // file when only that one is there.
  const std::string& stored_file_name() const;

  // Fills the sheet list from the marker lines of the sheets file, in file
  // order. A missing file gives an empty list. Names longer than
  // SHEET_NAME_LONGEST, names ending in CR and names after the first
  // SHEETS_MAX are not listed; their blocks stay in the file. When there is
  // no sheets file but a work file, the work file is read instead (here and
  // when a sheet is loaded): a store ended before it was done. The message
  // is the list's, when a name found no room in its name space.
  StoreOutcome scan_sheet_names();

  // Stores the current sheet under its name, as the first block of a new
  // sheets file; every block of another name follows. Clears the sheet's
  // modified flag when it is stored.
  StoreOutcome store_current();
  // Writes a new sheets file without the blocks of that name.
  //
  // Both keep the lines in front of the first block in front. The new file is
  // written as new_file_name() and renamed into place once whole; the
  // previous file is left as the work file. On any failure the previous file
  // is back under its name (or, should even that rename fail, is the work
  // file, which is then read in its place) and the outcome is not ok.
  StoreOutcome drop_sheet(std::string_view name);

  // Replaces the current sheet by the first block of that name. Every load
  // starts from an empty sheet, and ends unmodified; a sheet whose lines do
  // not read is cleared, with "Corrupt sheet (cleared)".
  StoreOutcome load_named(const std::string& name);
  // Loads "*default*" when the list has it; otherwise changes nothing.
  StoreOutcome load_sheet_at_start();

 private:
  // Which file holds the stored sheets before a rewrite, and how it is to be replaced.
  struct Previous;

  // The file the stored sheets are read from: the sheets file, or the work
  // file when only that one is there. nullptr when neither can be read.
  std::unique_ptr<File> open_stored();
  // Writes a new sheets file that holds `first_block` (none when empty) and
  // every block not named `left_out`, and puts it in place.
  StoreOutcome rewrite(std::string_view left_out, std::string_view first_block);
  // Copies the previous file into the new one, `first_block` after the lines
  // in front of its blocks; false when the previous file did not read to its end.
  bool copy_blocks(File& from, BufferedWriter& to, std::string_view left_out, std::string_view first_block);
  // Makes the new file the sheets file and the previous one the work file.
  bool put_in_place(const Previous& previous);
  // Ends a failed rewrite: the new file goes.
  StoreOutcome discard_new_file(File& new_file);

  Files& files_;
  Sheet& sheet_;
  SheetList& list_;
  std::string sheets_file_;
  std::string work_file_;
  std::string new_file_;
};

}  // namespace mivo
