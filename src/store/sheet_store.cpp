// Scanning the sheets file for names and rewriting it through the work file.
#include "store/sheet_store.h"

#include <utility>

#include "platform/buffered_writer.h"
#include "platform/line_reader.h"
#include "store/sheet_format.h"

namespace mivo {
namespace {

void write_line(BufferedWriter& out, std::string_view line) {
  out.write(line);
  out.put('\n');
}

}  // namespace

SheetStore::SheetStore(Files& files, Screen& screen, Sheet& sheet, SheetList& list, std::string sheets_file_name)
    : files_(files),
      screen_(screen),
      sheet_(sheet),
      list_(list),
      sheets_file_(std::move(sheets_file_name)),
      work_file_(sheets_file_ + "-") {}

void SheetStore::scan_sheet_names() {
  list_.clear();
  std::unique_ptr<File> in = files_.open_read(sheets_file_);
  if (in == nullptr) return;
  LineReader reader(*in);
  std::string line;
  while (reader.next(line)) {
    if (!is_marker_line(line)) continue;
    std::string_view name = marker_name(line);
    if (name.size() > SHEET_NAME_LONGEST || list_.count() >= SHEETS_MAX) continue;
    list_.add_sheet_name(name);
  }
  in->close();
}

bool SheetStore::rewrite_sheets_file(const std::string* drop_name) {
  // The previous file becomes the work file. While it cannot be moved away
  // nothing is written, so a sheet on disk is never lost.
  files_.remove(work_file_);
  if (!files_.rename(sheets_file_, work_file_)) {
    if (files_.open_read(sheets_file_) != nullptr) {
      screen_.show_message("failed to create sheet file");
      return false;
    }
    // There is no sheets file yet: an empty work file stands for it.
    if (std::unique_ptr<File> empty = files_.create(work_file_)) empty->close();
  }

  std::unique_ptr<File> out = files_.create(sheets_file_);
  if (out == nullptr) return put_back_previous(nullptr, "failed to create sheet file");
  std::unique_ptr<File> in = files_.open_read(work_file_);
  if (in == nullptr) return put_back_previous(out.get(), "OOPS! Failed to reopen workfile (could not save)");

  BufferedWriter writer(*out);
  LineReader reader(*in);
  std::string line;
  bool more = reader.next(line);
  // Lines in front of the first block stay in front of every block.
  for (; more && !is_marker_line(line); more = reader.next(line)) write_line(writer, line);
  if (drop_name == nullptr) writer.write(sheet_block_text(sheet_.name, sheet_));

  const std::string& skip = drop_name != nullptr ? *drop_name : sheet_.name;
  bool copy = true;
  for (; more; more = reader.next(line)) {
    if (is_marker_line(line)) {
      std::string_view name = marker_name(line);
      copy = name != skip;
      if (copy) {
        writer.put(MARKER_BYTE);
        write_line(writer, name);
      }
    } else if (copy) {
      write_line(writer, line);
    }
  }
  bool read_whole = !reader.failed();
  in->close();
  if (!read_whole || !writer.flush() || !out->sync() || !out->close()) {
    return put_back_previous(out.get(), "failed to create sheet file");
  }
  if (drop_name == nullptr) sheet_.modified = false;
  return true;
}

bool SheetStore::put_back_previous(File* new_file, std::string_view message) {
  if (new_file != nullptr) new_file->close();
  files_.remove(sheets_file_);
  files_.rename(work_file_, sheets_file_);
  screen_.show_message(message);
  return false;
}

}  // namespace mivo
