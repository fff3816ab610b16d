// Scanning the sheets file for names and rewriting it through the work file.
#include "store/sheet_store.h"

#include <utility>

#include "config/format.h"
#include "platform/buffered_writer.h"
#include "platform/line_reader.h"
#include "store/sheet_format.h"

namespace mivo {
namespace {

constexpr std::string_view PREVIOUS_UNREADABLE = "OOPS! Failed to reopen workfile (could not save)";
constexpr std::string_view NOT_STORED = "failed to create sheet file";

void write_line(BufferedWriter& out, std::string_view line) {
  out.write(line);
  out.put('\n');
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
      new_file_(sheets_file_ + "+") {}

const std::string& SheetStore::stored_file_name() const {
  // A store that ended between moving the sheets file away and putting the
  // new one in its place leaves every sheet in the work file.
  return !files_.exists(sheets_file_) && files_.exists(work_file_) ? work_file_ : sheets_file_;
}

std::unique_ptr<File> SheetStore::open_stored() { return files_.open_read(stored_file_name()); }

StoreOutcome SheetStore::scan_sheet_names() {
  list_.clear();
  StoreOutcome outcome;
  std::unique_ptr<File> in = open_stored();
  if (in == nullptr) return outcome;
  LineReader reader(*in);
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
  StoreOutcome outcome = rewrite(sheet_.name, sheet_block_text(sheet_.name, sheet_));
  if (outcome.ok) sheet_.modified = false;
  return outcome;
}

StoreOutcome SheetStore::drop_sheet(std::string_view name) { return rewrite(name, {}); }

StoreOutcome SheetStore::rewrite(std::string_view left_out, std::string_view first_block) {
  Previous previous;
  previous.sheets_file = files_.exists(sheets_file_);
  previous.work_file_only = !previous.sheets_file && files_.exists(work_file_);
  std::unique_ptr<File> in;
  if (previous.sheets_file || previous.work_file_only) {
    in = files_.open_read(previous.sheets_file ? sheets_file_ : work_file_);
    if (in == nullptr) return {false, PREVIOUS_UNREADABLE};
  }
  std::unique_ptr<File> out = files_.create(new_file_);
  if (out == nullptr) return {false, NOT_STORED};

  BufferedWriter writer(*out);
  bool read_whole = true;
  if (in == nullptr) writer.write(first_block);
  else read_whole = copy_blocks(*in, writer, left_out, first_block);
  if (!read_whole || !writer.flush() || !out->sync() || !out->close() || !put_in_place(previous)) {
    return discard_new_file(*out);
  }
  return {};
}

bool SheetStore::copy_blocks(File& from, BufferedWriter& to, std::string_view left_out,
                             std::string_view first_block) {
  LineReader reader(from);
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

bool SheetStore::put_in_place(const Previous& previous) {
  if (!previous.work_file_only) {
    // The previous file becomes the work file; with none, an empty work file
    // stands for it.
    files_.remove(work_file_);
    if (previous.sheets_file) {
      if (!files_.rename(sheets_file_, work_file_)) return false;
    } else if (std::unique_ptr<File> empty = files_.create(work_file_)) {
      empty->close();
    }
  }
  if (files_.rename(new_file_, sheets_file_)) return true;
  // Should the previous file not go back either, the work file holds it.
  if (previous.sheets_file) files_.rename(work_file_, sheets_file_);
  return false;
}

StoreOutcome SheetStore::discard_new_file(File& new_file) {
  new_file.close();
  files_.remove(new_file_);
  return {false, NOT_STORED};
}

}  // namespace mivo
