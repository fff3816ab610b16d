// The sheets file of one database: scanning its names, storing and dropping sheets, loading one.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "sheet/sheet.h"
#include "store/layout_file.h"
#include "store/layout_store.h"
#include "store/sheet_list.h"
#include "store/store_outcome.h"

namespace mivo {

class BufferedWriter;
class FileReplacement;

// The sheet loaded at start-up, when the sheets file has it.
constexpr std::string_view DEFAULT_SHEET_NAME = "*default*";
// The message of a load whose sheet's lines do not read.
constexpr std::string_view CORRUPT_SHEET = "Corrupt sheet (cleared)";
// The messages of a load about the sheet's part of the layout file.
constexpr std::string_view LAYOUT_NOT_READ = "Layout file .rs.layout not read: sheet loaded without it";
constexpr std::string_view LAYOUT_OTHER_VERSION = "Layout in .rs.layout is for another version of this sheet: not used";
constexpr std::string_view LAYOUT_ENTRIES_IGNORED = "Entries of .rs.layout that do not read were left out";
constexpr std::string_view LAYOUT_ENTRIES_KEPT = "Entries of .rs.layout this version does not know are kept";
// The message of a store that found the layout file unreadable.
constexpr std::string_view LAYOUT_NOT_STORED = "Layout file .rs.layout not read: sheet not stored";

// The sheets file of the database with that base name: "<base>.rs".
std::string sheets_file_name(const std::string& base_name);
// How long a rewrite waits for another process's rewrite of the same sheets
// file to end before it gives up.
constexpr std::chrono::milliseconds SHEETS_LOCK_WAIT{5000};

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
  // The sheets file's name with ".lock" appended: every rewrite holds the
  // lock on it from reading the previous file to the last rename, so that
  // the rewrites of two processes on one database follow each other.
  const std::string& lock_file_name() const { return lock_file_; }
  // The sheets file's name with ".unsaved" appended: where the unsaved
  // changes of a sheet are kept when the program is ended by a signal, in
  // the sheets file's format, until the next start brings them back.
  const std::string& unsaved_file_name() const { return unsaved_file_; }
  // "<sheets file>.layout": what the sheets have beyond their blocks
  // (store/layout_file.h). Every store and drop changes it under the lock,
  // on both sides of the rewrite of the sheets file (LayoutStore), and
  // only when the sheet has a part in it before or after.
  std::string layout_file_name() const { return mivo::layout_file_name(sheets_file_); }
  // The layout file of the unsaved file, kept and brought back with it.
  std::string unsaved_layout_file_name() const { return mivo::layout_file_name(unsaved_file_); }
  // The entries of the layout file that the last load left out, with their lines.
  const std::vector<LayoutNote>& layout_notes() const { return layout_notes_; }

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
  // made anew as new_file_name() (whatever stood at that name, a link too,
  // removed first), written whole, forced to the disk, given the previous
  // file's mode and renamed into place; the previous file is left as the work
  // file, and the folder is forced to the disk. On any failure, also when the
  // lock is not had within SHEETS_LOCK_WAIT or the previous file does not read
  // to its end, the previous file is back under its name (or, should even
  // that rename fail, is the work file, which is then read in its place) and
  // the outcome is not ok.
  StoreOutcome drop_sheet(std::string_view name);

  // Keeps the current sheet, changes and all, as the first block of a new
  // unsaved file; the blocks of other names that one held follow. The file
  // is written anew beside its name and renamed into place, under the lock.
  StoreOutcome keep_unsaved();
  // Stores every sheet of the unsaved file in the sheets file under the name
  // recovered_name() gives, the first such block first, then removes the
  // unsaved file; all under the lock, so that a process keeping its changes
  // meanwhile waits. Ok without a message when there is no unsaved file, ok
  // with "Unsaved changes recovered -- see Load sheet" when sheets were
  // brought back. On a failure the unsaved file stays for the next start.
  StoreOutcome bring_back_unsaved();

  // Replaces the current sheet by the first block of that name, with its
  // part of the layout file when that is for this very block (its check).
  // Every load starts from an empty sheet, and ends unmodified; a sheet
  // whose lines do not read is cleared, with "Corrupt sheet (cleared)". A
  // layout part for another version of the block, or a layout file that
  // does not read, leaves the sheet as its block alone, and the message
  // says so; entries of the part that are left out, or kept unknown, are
  // told too.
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
  // every block not named `left_out`, and puts it in place; the layout file
  // takes the changes around it.
  StoreOutcome rewrite(std::string_view left_out, std::string_view first_block,
                       std::vector<LayoutStore::Change> layout);
  // The same, for a caller that holds the lock.
  StoreOutcome rewrite_locked(std::string_view left_out, std::string_view first_block);
  // Copies the previous file into the new one, `first_block` after the lines
  // in front of its blocks; false when the previous file did not read to its end.
  bool copy_blocks(File& from, BufferedWriter& to, std::string_view left_out, std::string_view first_block);
  // Makes the new file the sheets file and the previous one the work file.
  bool put_in_place(const Previous& previous, FileReplacement& replacement);
  // Applies the sheet's part of the layout file for the block just loaded;
  // the load's message about it, if any.
  std::string_view apply_layout(LayoutStore& layouts, std::string_view name, std::string_view check,
                                std::span<SheetField* const> fields);

  Files& files_;
  Sheet& sheet_;
  SheetList& list_;
  std::string sheets_file_;
  std::string work_file_;
  std::string new_file_;
  std::string lock_file_;
  std::string unsaved_file_;
  std::vector<LayoutNote> layout_notes_;
};

// The name a sheet brought back from the unsaved file is stored under: its
// own with " (recovered)" appended, the own name cut (never inside a UTF-8
// character) so that the whole is at most SHEET_NAME_LONGEST bytes and listed.
std::string recovered_name(std::string_view name);

}  // namespace mivo
