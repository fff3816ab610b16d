// The sheets file of one database: scanning its names, storing and dropping sheets, loading one.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "sheet/sheet.h"
#include "store/layout_file.h"
#include "store/layout_store.h"
#include "store/sheet_list.h"
#include "store/sheets_files.h"
#include "platform/outcome.h"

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
  // The work file is the sheets file's name with "-" appended. The unsaved
  // file is never readable by more people than `mode_limit` (the database
  // file; the sheets file when none is given).
  SheetStore(Files& files, Sheet& sheet, SheetList& list, std::string sheets_file_name, std::string mode_limit = {});

  const std::string& sheets_file_name() const { return names_.sheets; }
  const std::string& work_file_name() const { return names_.work; }
  // The sheets file's name with "+" appended: a new sheets file while it is written.
  const std::string& new_file_name() const { return names_.fresh; }
  // The work file's name with "+" appended: the next work file while it is
  // copied from the sheets file.
  const std::string& work_copy_name() const { return names_.work_copy; }
  // The file the stored sheets are read from: the sheets file, or the work
  // file when only that one is there.
  const std::string& stored_file_name() const;
  // The sheets file's name with ".lock" appended: every rewrite holds the
  // lock on it from reading the previous file to the last rename, so that
  // the rewrites of two processes on one database follow each other. It is
  // readable only by those who may write the sheets file
  // (Files::make_lock_file), so that nobody else can hold it.
  const std::string& lock_file_name() const { return names_.lock; }
  // The sheets file's name with ".unsaved" appended: where the unsaved
  // changes of a sheet are kept when the program is ended by a signal, in
  // the sheets file's format, until the next start brings them back.
  const std::string& unsaved_file_name() const { return names_.unsaved; }
  // "<sheets file>.layout": what the sheets have beyond their blocks
  // (store/layout_file.h). Every store and drop changes it under the lock,
  // on both sides of the rewrite of the sheets file (LayoutStore), and
  // only when the sheet has a part in it before or after.
  const std::string& layout_file_name() const { return names_.layout; }
  // The layout file of the unsaved file, kept and brought back with it by
  // the unsaved file's rules.
  const std::string& unsaved_layout_file_name() const { return names_.unsaved_layout; }
  // The entries of the layout file that the last load left out, with their lines.
  const std::vector<LayoutNote>& layout_notes() const { return layout_notes_; }

  // Fills the sheet list from the marker lines of the sheets file, in file
  // order. A missing file gives an empty list. Names longer than
  // SHEET_NAME_LONGEST, names ending in CR and names after the first
  // SHEETS_MAX are not listed; their blocks stay in the file. When there is
  // no sheets file but a work file, the work file is read instead (here and
  // when a sheet is loaded): a store by an earlier version ended between
  // its renames, or the sheets file was removed. The message then says so
  // (WORK_FILE_READ); otherwise it is the list's, when a name found no room
  // in its name space.
  Outcome scan_sheet_names();

  // Stores the current sheet under its name, as the first block of a new
  // sheets file; every block of another name follows. Clears the sheet's
  // modified flag when it is stored.
  Outcome store_current();
  // What refuses a store, asked once the lock is had, with the sheet list
  // just read from the sheets file as it then is: done when nothing is
  // against it, else the failure with its message.
  using StoreCheck = std::function<Outcome(const SheetList& stored)>;
  // Stores the current sheet as store_current() does, unless the check
  // refuses it: then nothing is written and the outcome is the check's
  // failure. Asked under the lock, it sees the names no other process can
  // change before the store is made. The sheet list is left holding the
  // names it was asked with.
  Outcome store_current_if(const StoreCheck& check);
  // Writes a new sheets file without the blocks of that name.
  //
  // Both keep the lines in front of the first block in front. The new file is
  // made anew as new_file_name() (whatever stood at that name, a link too,
  // removed first), written whole, forced to the disk and given the previous
  // file's mode. Then a copy of the previous file is made the same way as
  // work_copy_name() and renamed over the work file, and only then the new
  // file is renamed over the sheets file, and the folder is forced to the
  // disk: the sheets file is never missing, so a reader at any moment finds
  // the previous file or the new one. With only a work file there (see
  // scan_sheet_names), the work file is read and stays as it is. On any
  // failure, also when the lock is not had within SHEETS_LOCK_WAIT or the
  // previous file does not read to its end, the sheets file is as it was and
  // the outcome is not ok.
  Outcome drop_sheet(std::string_view name);

  // Keeps the current sheet, changes and all, as the first block of a new
  // unsaved file; the blocks of other names that an earlier unsaved file of
  // the user's own held follow (one reached through a link, or another
  // user's, is never read). The file is written anew beside its name, never
  // more readable than the mode limit, and renamed into place, under the
  // lock; when the lock is not had in time, all the same, under a temporary
  // name of this process's own, rather than lose the changes. Another
  // user's unsaved file at the name is left as it is, and the changes are
  // not kept (UNSAVED_OF_ANOTHER).
  Outcome keep_unsaved();
  // Stores every sheet of the unsaved file in the sheets file under the name
  // recovered_name() gives, the first such block first, in one rewrite, then
  // removes the unsaved file; all under the lock, so that a process keeping
  // its changes meanwhile waits. Ok without a message when there is no
  // unsaved file (also when another process brought it back while this one
  // waited for the lock), ok with "Unsaved changes recovered -- see Load
  // sheet" when sheets were brought back. A link, a FIFO, a folder or
  // another user's file at its name is not read and stays, with
  // UNSAVED_NOT_READ. On a failure the unsaved file stays for the next start.
  Outcome bring_back_unsaved();

  // Replaces the current sheet by the first block of that name, with its
  // part of the layout file when that is for this very block (its check).
  // Every load starts from an empty sheet, and ends unmodified; a sheet
  // whose lines do not read is cleared, with "Corrupt sheet (cleared)". A
  // layout part for another version of the block, or a layout file that
  // does not read, leaves the sheet as its block alone, and the message
  // says so; entries of the part that are left out, or kept unknown, are
  // told too.
  Outcome load_named(const std::string& name);
  // Loads "*default*" when the list has it; otherwise changes nothing.
  Outcome load_sheet_at_start();
  // The names the database fields of the sheet last loaded have and the
  // catalogue lacks, in the order of the sheets file (such a field keeps no
  // name in the sheet).
  const std::vector<std::string>& unknown_field_names() const { return unknown_fields_; }

 private:
  // Which file holds the stored sheets before a rewrite, and how it is to be replaced.
  struct Previous;
  // The names of blocks a rewrite leaves out.
  using Names = std::unordered_set<std::string_view>;

  // The file the stored sheets are read from: the sheets file, or the work
  // file when only that one is there (and then `from_work` is set); the
  // failure to open it when neither can be read.
  Opened open_stored(bool* from_work = nullptr);
  // Makes the lock file as Files::make_lock_file does, the sheets file (or,
  // with none, the work file) as the model, and takes the lock; nullptr
  // when it is not had within SHEETS_LOCK_WAIT.
  std::unique_ptr<FileLock> take_lock();
  // The layout file of the sheets file, or of the unsaved file, and the
  // rules it is written by; `temporary` is the name a new version is
  // written under (by default the place's own).
  LayoutStore layout_store() const;
  LayoutStore unsaved_layout_store(std::string temporary = {}) const;
  // Writes a new sheets file that holds `first_blocks` (none when empty) and
  // every block whose name is not in `left_out`, and puts it in place; the
  // layout file takes the changes around it.
  Outcome rewrite(std::string_view left_out, std::string_view first_blocks, std::vector<LayoutStore::Change> layout,
                  const StoreCheck& check = {});
  // The same, for a caller that holds the lock and changes the layout file.
  Outcome rewrite_locked(const Names& left_out, std::string_view first_blocks);
  // Copies the blocks of `from` into the new file, `first_blocks` after the
  // lines in front of its blocks; false when `from` did not read to its end.
  bool copy_blocks(File& from, BufferedWriter& to, const Names& left_out, std::string_view first_blocks);
  // Puts the work file that goes with the rewrite in place: a copy of the
  // previous sheets file read from `previous_file` again, or an empty one
  // when there was none; with only a work file, that one stays.
  bool keep_previous(const Previous& previous, File* previous_file, FileReplacement& replacement);
  // Applies the sheet's part of the layout file for the block just loaded;
  // the load's message about it, if any.
  std::string_view apply_layout(LayoutStore& layouts, std::string_view name, std::string_view check,
                                std::span<SheetField* const> fields);

  Files& files_;
  Sheet& sheet_;
  SheetList& list_;
  SheetsFiles names_;
  std::string mode_limit_;
  std::vector<std::string> unknown_fields_;
  std::vector<LayoutNote> layout_notes_;
};

// The message of a scan that read the work file: there is no sheets file.
constexpr std::string_view WORK_FILE_READ = "Sheets file missing -- read from the work file .rs-";
// The message of a start that left the unsaved file unread.
constexpr std::string_view UNSAVED_NOT_READ = "Unsaved changes file not read: not a plain file of yours";
// Why keep_unsaved kept nothing: another user's unsaved file is at the name.
constexpr std::string_view UNSAVED_OF_ANOTHER = "another user's unsaved changes are in the way";

// The name a sheet brought back from the unsaved file is stored under: its
// own with " (recovered)" appended, the own name cut (never inside a UTF-8
// character) so that the whole is at most SHEET_NAME_LONGEST bytes and listed.
std::string recovered_name(std::string_view name);

}  // namespace mivo
