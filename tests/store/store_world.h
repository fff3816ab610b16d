// One database's sheet storage for the store tests: a scratch folder, the sheet, the list and the store.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "db/catalogue.h"
#include "platform/files.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo::test {

// The catalogue holds the fields "name" and "city", or those given; the
// sheets file is db.rs in a fresh folder (or in the folder given). Files go
// through a FaultyFiles that fails nothing until told. There is no screen
// and no terminal: the store's operations are run through the functions
// below, which keep their messages the way the message line would, the last
// message given staying until another comes.
class StoreWorld {
 public:
  explicit StoreWorld(const std::vector<std::string>& fields = {"name", "city"}, const std::string& folder = {})
      : sheets_file(folder.empty() ? dir.file("db.rs") : folder + "/db.rs") {
    std::string block = header_block(fields);
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
  }

  Outcome scan() { return note(store.scan_sheet_names()); }
  Outcome store_current() { return note(store.store_current()); }
  Outcome drop(std::string_view name) { return note(store.drop_sheet(name)); }
  Outcome load(const std::string& name) { return note(store.load_named(name)); }
  Outcome load_at_start() { return note(store.load_sheet_at_start()); }

  Outcome note(Outcome outcome) {
    if (!outcome.message().empty()) shown = std::string(outcome.message());
    return outcome;
  }
  std::string message() const { return shown.value_or("(none)"); }
  std::string sheets_bytes() const { return read_file(sheets_file); }
  std::string work_bytes() const { return read_file(sheets_file + "-"); }

  // A field linked at the front of its line.
  SheetField* add(int column, int line, std::int16_t kind, int length, int flags, const char* text) {
    SheetField* f =
        sheet.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), true).value_or(nullptr);
    f->kind = kind;
    f->length = static_cast<std::int16_t>(length);
    f->flags = static_cast<std::int16_t>(flags);
    if (text != nullptr) {
      f->text = kind == FIELD_LITERAL ? sheet.keep_text(text).value_or(nullptr) : sheet.find_catalogue_name(text);
    }
    return f;
  }

  TempDir dir;
  std::string sheets_file;
  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  PosixFiles posix;
  FaultyFiles files{posix};
  SheetStore store{files, sheet, list, sheets_file};
  std::optional<std::string> shown;  // the message the last operation with one gave
};

}  // namespace mivo::test
