// Loading one sheet from the sheets file into the current sheet.
#include <memory>

#include "platform/line_reader.h"
#include "store/sheet_format.h"
#include "store/sheet_store.h"

namespace mivo {
namespace {

// Reads the settings line and the field lines of a block into the sheet,
// up to the next marker line or the end. False when a line does not read,
// a field names a line the sheet does not have, or the pool runs out.
bool read_block(LineReader& reader, Sheet& sheet) {
  std::string line;
  if (!reader.next(line)) return false;
  std::optional<SheetSettings> settings = parse_settings_line(line);
  if (!settings) return false;
  sheet.settings = *settings;
  while (reader.next(line) && !is_marker_line(line)) {
    std::optional<StoredField> stored = parse_field_line(line);
    if (!stored || stored->line < 0 || stored->line >= SHEET_LINES) return false;
    SheetField* field = sheet.create_field(stored->column, stored->line, false);
    if (field == nullptr) return false;
    field->kind = stored->kind;
    field->length = stored->length;
    field->flags = stored->flags;
    if (stored->kind == FIELD_LITERAL) {
      field->text = sheet.keep_text(stored->text);
      // A literal whose text could not be kept has no length either.
      if (field->text == nullptr) field->length = 0;
    } else {
      field->text = sheet.find_catalogue_name(std::string(stored->text).c_str());
    }
    sheet.link_field(field->line, field);
  }
  return !reader.failed();
}

}  // namespace

void SheetStore::load_named(const std::string& name) {
  sheet_.start_empty_sheet();
  std::unique_ptr<File> in = open_stored();
  if (in == nullptr) {
    screen_.show_message("OOPS! Cannot open sheet file");
    return;
  }
  LineReader reader(*in);
  std::string line;
  bool found = false;
  while (!found && reader.next(line)) found = is_marker_line(line) && marker_name(line) == name;
  if (!found) {
    in->close();
    screen_.show_message(reader.failed() ? "OOPS! Cannot open sheet file" : "OOPS! Sheet not available");
    return;
  }
  sheet_.name = name;
  bool complete = read_block(reader, sheet_);
  in->close();
  if (!complete) {
    screen_.show_message("Corrupt sheet (cleared)");
    sheet_.start_empty_sheet();
  }
  sheet_.modified = false;
}

void SheetStore::load_sheet_at_start() {
  if (list_.find_sheet_name(DEFAULT_SHEET_NAME) >= 0) load_named(std::string(DEFAULT_SHEET_NAME));
}

}  // namespace mivo
