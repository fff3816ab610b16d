// The sheets file: scanning its names, rewriting it through the work file, keeping and bringing back unsaved changes.
#include "store/sheet_store.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "config/format.h"
#include "platform/buffered_writer.h"
#include "platform/file_replacement.h"
#include "platform/line_reader.h"
#include "store/sheet_format.h"
#include "text/text_cells.h"

namespace mivo {
namespace {

constexpr std::string_view PREVIOUS_UNREADABLE = "OOPS! Failed to reopen workfile (could not save)";
constexpr std::string_view NOT_STORED = "failed to create sheet file";
constexpr std::string_view RECOVERED = "Unsaved changes recovered -- see Load sheet";
constexpr std::string_view RECOVERED_SUFFIX = " (recovered)";
// The lock was not had in time at start-up: the unsaved file stays.
constexpr std::string_view RECOVERY_WAITS = "Sheets file busy -- unsaved changes kept for the next start";

void write_line(BufferedWriter& out, std::string_view line) {
  out.write(line);
  out.put('\n');
}

// A layout part with its "sheet" line naming the sheet anew.
std::string renamed_part(const LayoutPart& part, std::string_view name) {
  const std::size_t end = part.text.find('\n');
  return "sheet " + std::string(name) + (end == std::string::npos ? "\n" : part.text.substr(end));
}

}  // namespace

std::string sheets_file_name(const std::string& base_name) { return format_text("%S.rs", {base_name}); }

// The new file is written under a name of its own and takes the sheets
// file's name only once it is whole; the work file is made as a copy before
// that, so the sheets file never goes away. Whatever step fails, or wherever
// the process ends, every stored sheet is in the sheets file or, when there
// is none (a store by an earlier version that renamed it away), in the work
// file, which is then read in its place.
struct SheetStore::Previous {
  bool sheets_file = false;  // the sheets file is there
  // No sheets file but a work file: it holds the sheets as they were before
  // a store that did not end, and stays as it is.
  bool work_file_only = false;
};

SheetStore::SheetStore(Files& files, Sheet& sheet, SheetList& list, std::string sheets_file_name,
                       std::string mode_limit)
    : files_(files),
      sheet_(sheet),
      list_(list),
      names_(sheets_files(sheets_file_name)),
      mode_limit_(mode_limit.empty() ? std::move(sheets_file_name) : std::move(mode_limit)) {}

const std::string& SheetStore::stored_file_name() const {
  // The file open_stored() reads, for a message: the work file only when it
  // stands alone.
  return !files_.exists(names_.sheets) && files_.exists(names_.work) ? names_.work : names_.sheets;
}

Opened SheetStore::open_stored(bool* from_work) {
  Opened in = files_.open_read(names_.sheets);
  if (in || files_.exists(names_.sheets)) return in;
  // A store of an earlier version that ended between moving the sheets file
  // away and putting the new one in its place left every sheet in the work
  // file.
  if (Opened work = files_.open_read(names_.work)) {
    if (from_work != nullptr) *from_work = true;
    return work;
  }
  // Such a store in another process may have put its new file in place since.
  return files_.open_read(names_.sheets);
}

std::unique_ptr<FileLock> SheetStore::take_lock() {
  files_.make_lock_file(names_.lock, files_.exists(names_.sheets) ? names_.sheets : names_.work);
  return files_.lock(names_.lock, SHEETS_LOCK_WAIT).value_or(nullptr);
}

LayoutStore SheetStore::layout_store() const {
  return LayoutStore(files_, {names_.layout, names_.layout_fresh, names_.sheets,
                              files_.exists(names_.sheets) ? names_.sheets : names_.work, mode_limit_, false});
}

LayoutStore SheetStore::unsaved_layout_store(std::string temporary) const {
  if (temporary.empty()) temporary = names_.unsaved_layout_fresh;
  return LayoutStore(files_,
                     {names_.unsaved_layout, std::move(temporary), names_.sheets, names_.sheets, mode_limit_, true});
}

Outcome SheetStore::scan_sheet_names() {
  list_.clear();
  std::string_view note;
  bool from_work = false;
  std::unique_ptr<File> in = open_stored(&from_work).value_or(nullptr);
  if (in == nullptr) return {};
  LineReader reader(*in, SHEETS_FILE_LINES);
  std::string line;
  while (reader.next(line)) {
    if (!is_marker_line(line)) continue;
    std::string_view name = marker_name(line);
    // A sheet of such a name could not be stored under it again.
    if (!name_reads_back(name) || name.size() > SHEET_NAME_LONGEST || list_.count() >= SHEETS_MAX) continue;
    Outcome added = list_.add_sheet_name(name);
    if (!added.message().empty()) note = added.message();
  }
  in->close();
  // The next store writes the sheets file again from the work file.
  if (from_work) note = WORK_FILE_READ;
  return note.empty() ? Outcome() : Outcome::noted(note);
}

Outcome SheetStore::store_current() { return store_current_if({}); }

Outcome SheetStore::store_current_if(const StoreCheck& check) {
  const std::string block = sheet_block_text(sheet_.name, sheet_);
  Outcome outcome =
      rewrite(sheet_.name, block, {{sheet_.name, layout_part_text(sheet_.name, block_check(block), sheet_)}}, check);
  if (outcome) sheet_.modified = false;
  return outcome;
}

Outcome SheetStore::drop_sheet(std::string_view name) { return rewrite(name, {}, {{std::string(name), {}}}); }

Outcome SheetStore::rewrite(std::string_view left_out, std::string_view first_blocks,
                            std::vector<LayoutStore::Change> layout, const StoreCheck& check) {
  // Held until the new file is in place or gone: another process's rewrite
  // reads the file this one leaves, never one it is about to replace.
  std::unique_ptr<FileLock> lock = take_lock();
  if (lock == nullptr) return Outcome::failed(NOT_STORED);
  if (check) {
    scan_sheet_names();
    if (Outcome checked = check(list_); !checked) return checked;
  }
  LayoutStore layouts = layout_store();
  if (!layouts.prepare(std::move(layout))) return Outcome::failed(LAYOUT_NOT_STORED);
  Outcome outcome = rewrite_locked(Names{left_out}, first_blocks);
  layouts.finish(outcome.ok());
  return outcome;
}

Outcome SheetStore::rewrite_locked(const Names& left_out, std::string_view first_blocks) {
  Previous previous;
  previous.sheets_file = files_.exists(names_.sheets);
  previous.work_file_only = !previous.sheets_file && files_.exists(names_.work);
  std::unique_ptr<File> in;
  if (previous.sheets_file || previous.work_file_only) {
    in = files_.open_read(previous.sheets_file ? names_.sheets : names_.work).value_or(nullptr);
    if (in == nullptr) return Outcome::failed(PREVIOUS_UNREADABLE);
  }
  // The new file takes the mode and group of the one it replaces (with only
  // a work file, of that one).
  FileReplacement replacement(files_, names_.sheets, names_.fresh,
                              previous.work_file_only ? names_.work : names_.sheets);
  if (!replacement.open()) return Outcome::failed(NOT_STORED);

  BufferedWriter writer(replacement.file());
  bool read_whole = true;
  if (in == nullptr) writer.write(first_blocks);
  else read_whole = copy_blocks(*in, writer, left_out, first_blocks);
  bool finished = read_whole && writer.flush() && replacement.finish();
  if (!finished || !keep_previous(previous, in.get(), replacement)) return Outcome::failed(NOT_STORED);
  return {};
}

bool SheetStore::copy_blocks(File& from, BufferedWriter& to, const Names& left_out, std::string_view first_blocks) {
  LineReader reader(from, SHEETS_FILE_LINES);
  std::string line;
  bool more = reader.next(line);
  // Lines in front of the first block stay in front of every block.
  for (; more && !is_marker_line(line); more = reader.next(line)) write_line(to, line);
  to.write(first_blocks);
  bool copy = true;
  for (; more; more = reader.next(line)) {
    if (is_marker_line(line)) {
      std::string_view name = marker_name(line);
      copy = left_out.count(name) == 0;
      if (copy && name_reads_back(name)) {
        to.put(MARKER_BYTE);
        write_line(to, name);
        continue;
      }
      // Otherwise the marker is copied as it is: written again from its
      // name, it would name another sheet.
    }
    if (copy) write_line(to, line);
  }
  return reader.outcome().ok();
}

bool SheetStore::keep_previous(const Previous& previous, File* previous_file, FileReplacement& replacement) {
  if (previous.sheets_file) {
    // The previous file, read once more from its start, becomes the work
    // file while it keeps its own name: readers never find it missing.
    FileReplacement copy(files_, names_.work, names_.work_copy, names_.sheets);
    if (!previous_file->seek(0) || !copy.open() || !copy_to_end(*previous_file, copy.file()) || !copy.finish() ||
        !copy.rename_into_place()) {
      return false;
    }
  } else if (!previous.work_file_only) {
    // With no previous file, an empty work file, made anew and never
    // through a link, stands for it.
    files_.remove(names_.work);
    if (Opened empty = files_.create_new(names_.work)) (*empty)->close();
  }
  if (previous_file != nullptr) previous_file->close();
  // Once the new file has the sheets file's name it holds every sheet, even
  // should the folder not be forced to the disk.
  replacement.put_in_place();
  return replacement.placed();
}

Outcome SheetStore::keep_unsaved() {
  // Without the lock (another program holds it for good) the changes are
  // kept all the same, under names of this process's own, so as not to
  // write over another keeping's new files; of two at once, the later stays.
  std::unique_ptr<FileLock> lock = take_lock();
  auto of_another = [this](const std::string& name) {
    FileStatus there = files_.status(name);
    return !there.link && there.kind == FileKind::regular && !there.own;
  };
  if (of_another(names_.unsaved) || of_another(names_.unsaved_layout)) return Outcome::failed(UNSAVED_OF_ANOTHER);
  const std::string block = sheet_block_text(sheet_.name, sheet_);
  // The layout file first, with the new part in front of the old: whichever
  // unsaved file a kill leaves, it finds its own part.
  LayoutStore layouts =
      unsaved_layout_store(lock != nullptr ? std::string() : temporary_name_for(names_.unsaved_layout));
  if (!layouts.prepare({{sheet_.name, layout_part_text(sheet_.name, block_check(block), sheet_)}})) {
    return Outcome::failed(NOT_STORED);
  }
  FileReplacement replacement(files_, names_.unsaved,
                              lock != nullptr ? names_.unsaved_fresh : temporary_name_for(names_.unsaved));
  replacement.limit_mode_to(mode_limit_);
  if (!replacement.open()) return Outcome::failed(NOT_STORED);
  BufferedWriter writer(replacement.file());
  bool read_whole = true;
  // Changes kept earlier, of other sheets or by another process, stay.
  if (Opened earlier = files_.open_own(names_.unsaved)) {
    read_whole = copy_blocks(**earlier, writer, Names{sheet_.name}, block);
    (*earlier)->close();
  } else {
    writer.write(block);
  }
  if (!read_whole || !writer.flush() || !replacement.finish()) return Outcome::failed(NOT_STORED);
  replacement.put_in_place();
  layouts.finish(replacement.placed());
  return replacement.placed() ? Outcome() : Outcome::failed(NOT_STORED);
}

Outcome SheetStore::bring_back_unsaved() {
  auto missing = [this] {
    FileStatus there = files_.status(names_.unsaved);
    return there.kind == FileKind::none && !there.link;
  };
  if (missing()) return {};
  std::unique_ptr<FileLock> lock = take_lock();
  if (lock == nullptr) return Outcome::failed(RECOVERY_WAITS);
  // Another start may have brought them back while this one waited.
  if (missing()) return {};
  std::unique_ptr<File> in = files_.open_own(names_.unsaved).value_or(nullptr);
  if (in == nullptr) return missing() ? Outcome() : Outcome::failed(UNSAVED_NOT_READ);
  // Each block as it is to be stored, marker renamed, in file order; a later
  // block of a name already seen is an older version and is left.
  std::vector<std::string> blocks;
  std::vector<std::string> names;      // each block's name as it is stored
  std::vector<std::string> own_names;  // and as the unsaved file has it
  std::unordered_set<std::string> seen;
  LineReader reader(*in, SHEETS_FILE_LINES);
  std::string line;
  bool keep = false;
  while (reader.next(line)) {
    if (is_marker_line(line)) {
      std::string name = recovered_name(marker_name(line));
      keep = seen.insert(name).second;
      if (keep) {
        blocks.push_back(std::string(1, MARKER_BYTE).append(name).append("\n"));
        names.push_back(std::move(name));
        own_names.emplace_back(marker_name(line));
      }
    } else if (keep) {
      blocks.back().append(line).push_back('\n');
    }
  }
  in->close();
  if (!reader.outcome()) return Outcome::failed(PREVIOUS_UNREADABLE);
  if (!names.empty()) {
    // Each block's layout part goes along under its new name; the check
    // leaves the marker line out, so it holds for the renamed block. An
    // unsaved layout file that is not the user's own is not read: those
    // sheets come back as their blocks.
    std::vector<LayoutStore::Wanted> wanted;
    for (std::size_t i = 0; i < names.size(); ++i) wanted.push_back({own_names[i], block_check(blocks[i])});
    std::vector<LayoutStore::Found> kept = unsaved_layout_store().find_each(wanted);
    std::vector<LayoutStore::Change> changes;
    std::string all_blocks;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (kept[i].lookup == LayoutStore::Lookup::unreadable) return Outcome::failed(PREVIOUS_UNREADABLE);
      const bool found = kept[i].lookup == LayoutStore::Lookup::found;
      changes.push_back({names[i], found ? renamed_part(kept[i].part, names[i]) : std::string()});
      all_blocks += blocks[i];
    }
    // One rewrite for them all, the layout file changed around it: the
    // recovered blocks first, in the unsaved file's order, then every other
    // stored block.
    LayoutStore layouts = layout_store();
    if (!layouts.prepare(std::move(changes))) return Outcome::failed(LAYOUT_NOT_STORED);
    Outcome stored = rewrite_locked(Names(names.begin(), names.end()), all_blocks);
    layouts.finish(stored.ok());
    if (!stored) return stored;
  }
  if (!files_.remove(names_.unsaved)) return Outcome::failed(NOT_STORED);
  // The unsaved file goes first: a layout file left alone is read by no one.
  unsaved_layout_store().remove();
  files_.sync_folder(names_.unsaved);
  return names.empty() ? Outcome() : Outcome::noted(RECOVERED);
}

std::string recovered_name(std::string_view name) {
  std::size_t room = SHEET_NAME_LONGEST - RECOVERED_SUFFIX.size();
  if (name.size() > room) {
    // Not inside a character, nor between one and its marks.
    name = name.substr(0, cell_start(name, room));
  }
  return std::string(name) + std::string(RECOVERED_SUFFIX);
}

}  // namespace mivo
