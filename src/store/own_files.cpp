// The list of a database's own files.
#include "store/own_files.h"

#include "db/database_files.h"
#include "store/sheet_store.h"
#include "store/sheets_files.h"

namespace mivo {

// Builds the list from the base name alone, the sheets part through sheets_file_name(), which adds
// the ".rs" its names derive from. Nothing here looks at the disk, so a name is listed whether or
// not its file exists.
std::vector<std::string> database_own_files(const std::string& base) {
  const DatabaseFiles db = database_files(base);
  const SheetsFiles sheets = sheets_files(sheets_file_name(base));
  return {db.database,          db.index,         db.tags,           db.lock,
          db.new_database,      db.new_index,     db.new_tags,       db.tags_written,
          sheets.sheets,        sheets.work,      sheets.fresh,      sheets.work_copy,
          sheets.lock,          sheets.unsaved,   sheets.unsaved_fresh, sheets.layout,
          sheets.layout_fresh,  sheets.unsaved_layout, sheets.unsaved_layout_fresh};
}

}  // namespace mivo
