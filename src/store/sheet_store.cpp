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
      work_file_(sheets_file_ + "-"),
      new_file_(sheets_file_ + "+") {}

std::unique_ptr<File> SheetStore::open_stored() {
  if (std::unique_ptr<File> in = files_.open_read(sheets_file_)) return in;
  // A store that ended between moving the sheets file away and putting the
  // new one in its place leaves every sheet in the work file.
  if (!files_.exists(sheets_file_)) return files_.open_read(work_file_);
  return nullptr;
}

void SheetStore::scan_sheet_names() {
  list_.clear();
  std::unique_ptr<File> in = open_stored();
  if (in == nullptr) return;
  LineReader reader(*in);
  std::string line;
  while (reader.next(line)) {
    if (!is_marker_line(line)) continue;
    std::string_view name = marker_name(line);
    // A sheet of such a name could not be stored under it again.
    if (!name_reads_back(name) || name.size() > SHEET_NAME_LONGEST || list_.count() >= SHEETS_MAX) continue;
    list_.add_sheet_name(name);
  }
  in->close();
}

bool SheetStore::rewrite_sheets_file(const std::string* drop_name) {
  // The new file is written under a name of its own and takes the sheets
  // file's name only once it is whole. Whatever step fails, or wherever the
  // process ends, every stored sheet is in the sheets file or, when there is
  // none, in the work file, which is then read in its place.
  const bool had_sheets_file = files_.exists(sheets_file_);
  // Without a sheets file but with a work file, the work file holds the
  // sheets as they were before and stays as it is.
  const bool recovering = !had_sheets_file && files_.exists(work_file_);
  std::unique_ptr<File> in;
  if (had_sheets_file || recovering) {
    in = files_.open_read(recovering ? work_file_ : sheets_file_);
    if (in == nullptr) {
      screen_.show_message("OOPS! Failed to reopen workfile (could not save)");
      return false;
    }
  }
  std::unique_ptr<File> out = files_.create(new_file_);
  if (out == nullptr) {
    screen_.show_message("failed to create sheet file");
    return false;
  }

  BufferedWriter writer(*out);
  bool read_whole = true;
  if (in == nullptr && drop_name == nullptr) writer.write(sheet_block_text(sheet_.name, sheet_));
  if (in != nullptr) {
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
        if (copy && name_reads_back(name)) {
          writer.put(MARKER_BYTE);
          write_line(writer, name);
        } else if (copy) {
          write_line(writer, line);  // written again from its name, it would name another sheet
        }
      } else if (copy) {
        write_line(writer, line);
      }
    }
    read_whole = !reader.failed();
    in->close();
  }
  if (!read_whole || !writer.flush() || !out->sync() || !out->close()) {
    return discard_new_file(*out, "failed to create sheet file");
  }

  if (!recovering) {
    // The previous file becomes the work file; with none, an empty work file
    // stands for it.
    files_.remove(work_file_);
    if (had_sheets_file) {
      if (!files_.rename(sheets_file_, work_file_)) return discard_new_file(*out, "failed to create sheet file");
    } else if (std::unique_ptr<File> empty = files_.create(work_file_)) {
      empty->close();
    }
  }
  if (!files_.rename(new_file_, sheets_file_)) {
    // Should the previous file not go back either, the work file holds it.
    if (had_sheets_file) files_.rename(work_file_, sheets_file_);
    return discard_new_file(*out, "failed to create sheet file");
  }
  if (drop_name == nullptr) sheet_.modified = false;
  return true;
}

bool SheetStore::discard_new_file(File& new_file, std::string_view message) {
  new_file.close();
  files_.remove(new_file_);
  screen_.show_message(message);
  return false;
}

}  // namespace mivo
