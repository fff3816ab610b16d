// Loading one sheet from the sheets file into the current sheet.
#include <memory>
#include <string>
#include <vector>

#include "platform/line_reader.h"
#include "store/layout_file.h"
#include "store/layout_store.h"
#include "store/sheet_format.h"
#include "store/sheet_store.h"

namespace mivo {
namespace {

constexpr std::string_view NO_SHEETS_FILE = "OOPS! Cannot open sheet file";
constexpr std::string_view NO_SUCH_SHEET = "OOPS! Sheet not available";

// What a block read gives beyond the sheet: its fields in the order of
// their lines, and its check.
struct BlockRead {
  std::vector<SheetField*> fields;
  BlockCheck check;
};

// Reads the settings line and the field lines of a block into the sheet,
// up to the next marker line or the end. False when a line does not read,
// a field names a line the sheet does not have, or the pool runs out of
// field records. A literal whose text finds no room stays without it but
// keeps its length, and `message` then says so. The names of database
// fields the catalogue lacks go to `unknown`, in file order.
bool read_block(LineReader& reader, Sheet& sheet, std::string_view& message, BlockRead& read,
                std::vector<std::string>& unknown) {
  std::string line;
  if (!reader.next(line)) return false;
  std::optional<SheetSettings> settings = parse_settings_line(line);
  if (!settings) return false;
  read.check.add_line(line);
  sheet.settings = *settings;
  while (reader.next(line) && !is_marker_line(line)) {
    read.check.add_line(line);
    std::optional<StoredField> stored = parse_field_line(line);
    if (!stored || stored->line < 0 || stored->line >= SHEET_LINES) return false;
    SheetField* field = sheet.create_field(stored->column, stored->line, false).value_or(nullptr);
    if (field == nullptr) return false;
    field->kind = stored->kind;
    field->length = stored->length;
    field->flags = stored->flags;
    if (stored->kind == FIELD_LITERAL) {
      TextKept kept = sheet.keep_text(stored->text);
      field->text = kept.value_or(nullptr);
      if (field->text == nullptr) message = kept.message();
    } else {
      field->text = sheet.find_catalogue_name(std::string(stored->text).c_str());
      if (field->text == nullptr) unknown.emplace_back(stored->text);
    }
    sheet.link_field(field->line, field);
    read.fields.push_back(field);
  }
  return reader.outcome().ok();
}

}  // namespace

Outcome SheetStore::load_named(const std::string& name) {
  sheet_.start_empty_sheet();
  unknown_fields_.clear();
  layout_notes_.clear();
  LayoutStore layouts = layout_store();
  // A store in another process changes the layout file on both sides of
  // the sheets file: its lock keeps the two read here of one store. Without
  // a layout file, or before any store made the lock file, the sheet is
  // read as ever, without the lock (and a load makes no file).
  std::unique_ptr<FileLock> lock;
  if (files_.exists(layouts.file_name()) && files_.exists(names_.lock)) {
    lock = files_.lock(names_.lock, SHEETS_LOCK_WAIT).value_or(nullptr);
  }
  Opened stored = open_stored();
  if (!stored) return Outcome::failed(NO_SHEETS_FILE).caused_by(stored.outcome());
  std::unique_ptr<File> in = std::move(*stored);
  LineReader reader(*in, SHEETS_FILE_LINES);
  std::string line;
  bool found = false;
  while (!found && reader.next(line)) found = is_marker_line(line) && marker_name(line) == name;
  if (!found) {
    in->close();
    return Outcome::failed(reader.outcome() ? NO_SUCH_SHEET : NO_SHEETS_FILE);
  }
  sheet_.name = name;
  std::string_view note;
  BlockRead block;
  const bool read = read_block(reader, sheet_, note, block, unknown_fields_);
  in->close();
  if (!read) {
    sheet_.start_empty_sheet();
    sheet_.modified = false;
    return Outcome::failed(CORRUPT_SHEET);
  }
  std::string_view said = apply_layout(layouts, name, block.check.text(), block.fields);
  if (note.empty()) note = said;
  sheet_.modified = false;
  return note.empty() ? Outcome() : Outcome::noted(note);
}

std::string_view SheetStore::apply_layout(LayoutStore& layouts, std::string_view name, std::string_view check,
                                          std::span<SheetField* const> fields) {
  LayoutStore::Found found = layouts.find(name, check);
  switch (found.lookup) {
    case LayoutStore::Lookup::none: return {};
    case LayoutStore::Lookup::unreadable: return LAYOUT_NOT_READ;
    case LayoutStore::Lookup::other_version: return LAYOUT_OTHER_VERSION;
    case LayoutStore::Lookup::found: break;
  }
  LayoutApplied applied = apply_layout_part(found.part, sheet_, fields);
  layout_notes_ = std::move(applied.ignored);
  if (!layout_notes_.empty()) return LAYOUT_ENTRIES_IGNORED;
  return applied.kept_unknown ? LAYOUT_ENTRIES_KEPT : std::string_view();
}

Outcome SheetStore::load_sheet_at_start() {
  if (list_.find_sheet_name(DEFAULT_SHEET_NAME) < 0) return {};
  return load_named(std::string(DEFAULT_SHEET_NAME));
}

}  // namespace mivo
