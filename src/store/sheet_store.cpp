// The sheets file: scanning its names, rewriting it through the work file, keeping and bringing back unsaved changes.
#include "store/sheet_store.h"

#include <algorithm>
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
// file's name only once it is whole. Whatever step fails, or wherever the
// process ends, every stored sheet is in the sheets file or, when there is
// none, in the work file, which is then read in its place.
struct SheetStore::Previous {
  bool sheets_file = false;  // the sheets file is there
  // No sheets file but a work file: it holds the sheets as they were before
  // a store that did not end, and stays as it is.
  bool work_file_only = false;
};

SheetStore::SheetStore(Files& files, Sheet& sheet, SheetList& list, std::string sheets_file_name)
    : files_(files),
      sheet_(sheet),
      list_(list),
      sheets_file_(std::move(sheets_file_name)),
      work_file_(sheets_file_ + "-"),
      new_file_(sheets_file_ + "+"),
      lock_file_(sheets_file_ + ".lock"),
      unsaved_file_(sheets_file_ + ".unsaved") {}

const std::string& SheetStore::stored_file_name() const {
  // The file open_stored() reads, for a message: the work file only when it
  // stands alone.
  return !files_.exists(sheets_file_) && files_.exists(work_file_) ? work_file_ : sheets_file_;
}

std::unique_ptr<File> SheetStore::open_stored() {
  if (std::unique_ptr<File> in = files_.open_read(sheets_file_)) return in;
  if (files_.exists(sheets_file_)) return nullptr;
  // A store that ended between moving the sheets file away and putting the
  // new one in its place leaves every sheet in the work file.
  if (std::unique_ptr<File> in = files_.open_read(work_file_)) return in;
  // Another process's rewrite may have been between those two renames and
  // have put its new file in place since.
  return files_.open_read(sheets_file_);
}

StoreOutcome SheetStore::scan_sheet_names() {
  list_.clear();
  StoreOutcome outcome;
  std::unique_ptr<File> in = open_stored();
  if (in == nullptr) return outcome;
  LineReader reader(*in, SHEETS_FILE_LINES);
  std::string line;
  while (reader.next(line)) {
    if (!is_marker_line(line)) continue;
    std::string_view name = marker_name(line);
    // A sheet of such a name could not be stored under it again.
    if (!name_reads_back(name) || name.size() > SHEET_NAME_LONGEST || list_.count() >= SHEETS_MAX) continue;
    StoreOutcome added = list_.add_sheet_name(name);
    if (!added.message.empty()) outcome.message = added.message;
  }
  in->close();
  return outcome;
}

StoreOutcome SheetStore::store_current() {
  const std::string block = sheet_block_text(sheet_.name, sheet_);
  StoreOutcome outcome =
      rewrite(sheet_.name, block, {{sheet_.name, layout_part_text(sheet_.name, block_check(block), sheet_)}});
  if (outcome.ok) sheet_.modified = false;
  return outcome;
}

StoreOutcome SheetStore::drop_sheet(std::string_view name) { return rewrite(name, {}, {{std::string(name), {}}}); }

StoreOutcome SheetStore::rewrite(std::string_view left_out, std::string_view first_block,
                                 std::vector<LayoutStore::Change> layout) {
  // Held until the new file is in place or gone: another process's rewrite
  // reads the file this one leaves, never one it is about to replace.
  std::unique_ptr<FileLock> lock = files_.lock(lock_file_, SHEETS_LOCK_WAIT);
  if (lock == nullptr) return {false, NOT_STORED};
  LayoutStore layouts(files_, layout_file_name(), sheets_file_);
  if (!layouts.prepare(std::move(layout))) return {false, LAYOUT_NOT_STORED};
  StoreOutcome outcome = rewrite_locked(left_out, first_block);
  layouts.finish(outcome.ok);
  return outcome;
}

StoreOutcome SheetStore::rewrite_locked(std::string_view left_out, std::string_view first_block) {
  Previous previous;
  previous.sheets_file = files_.exists(sheets_file_);
  previous.work_file_only = !previous.sheets_file && files_.exists(work_file_);
  std::unique_ptr<File> in;
  if (previous.sheets_file || previous.work_file_only) {
    in = files_.open_read(previous.sheets_file ? sheets_file_ : work_file_);
    if (in == nullptr) return {false, PREVIOUS_UNREADABLE};
  }
  // The new file takes the mode and group of the one it replaces (with only
  // a work file, of that one).
  FileReplacement replacement(files_, sheets_file_, new_file_, previous.work_file_only ? work_file_ : sheets_file_);
  if (!replacement.open()) return {false, NOT_STORED};

  BufferedWriter writer(replacement.file());
  bool read_whole = true;
  if (in == nullptr) writer.write(first_block);
  else read_whole = copy_blocks(*in, writer, left_out, first_block);
  bool finished = read_whole && writer.flush() && replacement.finish();
  if (!finished || !put_in_place(previous, replacement)) return {false, NOT_STORED};
  return {};
}

bool SheetStore::copy_blocks(File& from, BufferedWriter& to, std::string_view left_out,
                             std::string_view first_block) {
  LineReader reader(from, SHEETS_FILE_LINES);
  std::string line;
  bool more = reader.next(line);
  // Lines in front of the first block stay in front of every block.
  for (; more && !is_marker_line(line); more = reader.next(line)) write_line(to, line);
  to.write(first_block);
  bool copy = true;
  for (; more; more = reader.next(line)) {
    if (is_marker_line(line)) {
      std::string_view name = marker_name(line);
      copy = name != left_out;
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
  const bool whole = !reader.failed();
  from.close();
  return whole;
}

bool SheetStore::put_in_place(const Previous& previous, FileReplacement& replacement) {
  if (!previous.work_file_only) {
    // The previous file becomes the work file; with none, an empty work file,
    // made anew and never through a link, stands for it.
    files_.remove(work_file_);
    if (previous.sheets_file) {
      if (!files_.rename(sheets_file_, work_file_)) return false;
    } else if (std::unique_ptr<File> empty = files_.create_new(work_file_)) {
      empty->close();
    }
  }
  // Once the new file has the sheets file's name it holds every sheet, even
  // should the folder not be forced to the disk.
  replacement.put_in_place();
  if (replacement.placed()) return true;
  // Should the previous file not go back either, the work file holds it.
  if (previous.sheets_file) files_.rename(work_file_, sheets_file_);
  return false;
}

StoreOutcome SheetStore::keep_unsaved() {
  std::unique_ptr<FileLock> lock = files_.lock(lock_file_, SHEETS_LOCK_WAIT);
  if (lock == nullptr) return {false, NOT_STORED};
  const std::string block = sheet_block_text(sheet_.name, sheet_);
  LayoutStore layouts(files_, unsaved_layout_file_name(), sheets_file_);
  if (!layouts.prepare({{sheet_.name, layout_part_text(sheet_.name, block_check(block), sheet_)}})) {
    return {false, NOT_STORED};
  }
  FileReplacement replacement(files_, unsaved_file_, unsaved_file_ + "+");
  if (!replacement.open()) return {false, NOT_STORED};
  BufferedWriter writer(replacement.file());
  bool read_whole = true;
  // Changes kept earlier, of other sheets or by another process, stay.
  if (std::unique_ptr<File> earlier = files_.open_read(unsaved_file_)) {
    read_whole = copy_blocks(*earlier, writer, sheet_.name, block);
  } else {
    writer.write(block);
  }
  if (!read_whole || !writer.flush() || !replacement.finish()) return {false, NOT_STORED};
  replacement.put_in_place();
  layouts.finish(replacement.placed());
  return {replacement.placed(), replacement.placed() ? std::string_view() : NOT_STORED};
}

StoreOutcome SheetStore::bring_back_unsaved() {
  if (!files_.exists(unsaved_file_)) return {};
  std::unique_ptr<FileLock> lock = files_.lock(lock_file_, SHEETS_LOCK_WAIT);
  if (lock == nullptr) return {false, NOT_STORED};
  std::unique_ptr<File> in = files_.open_read(unsaved_file_);
  if (in == nullptr) return {false, PREVIOUS_UNREADABLE};
  // Each block as it is to be stored, marker renamed, in file order; a later
  // block of a name already seen is an older version and is left.
  std::vector<std::pair<std::string, std::string>> blocks;
  std::vector<std::string> own_names;  // each block's name in the unsaved file
  LineReader reader(*in, SHEETS_FILE_LINES);
  std::string line;
  bool keep = false;
  while (reader.next(line)) {
    if (is_marker_line(line)) {
      std::string name = recovered_name(marker_name(line));
      keep = std::none_of(blocks.begin(), blocks.end(), [&](const auto& b) { return b.first == name; });
      if (keep) {
        blocks.emplace_back(name, std::string(1, MARKER_BYTE) + name + "\n");
        own_names.emplace_back(marker_name(line));
      }
    } else if (keep) {
      blocks.back().second.append(line).push_back('\n');
    }
  }
  in->close();
  if (reader.failed()) return {false, PREVIOUS_UNREADABLE};
  // Stored last first, so that the file lists them in the unsaved file's order.
  // Each block's layout part goes along under its new name; the check
  // leaves the marker line out, so it holds for the renamed block.
  LayoutStore unsaved_layouts(files_, unsaved_layout_file_name(), sheets_file_);
  for (std::size_t i = blocks.size(); i > 0; --i) {
    const auto& [name, block] = blocks[i - 1];
    LayoutStore::Found kept = unsaved_layouts.find(own_names[i - 1], block_check(block));
    std::string part;
    if (kept.lookup == LayoutStore::Lookup::found) part = renamed_part(kept.part, name);
    LayoutStore layouts(files_, layout_file_name(), sheets_file_);
    if (!layouts.prepare({{name, part}})) return {false, LAYOUT_NOT_STORED};
    StoreOutcome stored = rewrite_locked(name, block);
    layouts.finish(stored.ok);
    if (!stored.ok) return stored;
  }
  if (!files_.remove(unsaved_file_)) return {false, NOT_STORED};
  unsaved_layouts.remove();
  files_.sync_folder(unsaved_file_);
  return {true, blocks.empty() ? std::string_view() : RECOVERED};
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
