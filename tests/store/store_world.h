// One database's sheet storage for the store tests: a scratch folder, the sheet, the list and the store.
#pragma once

#include <cstring>
#include <string>

#include "db/catalogue.h"
#include "platform/files.h"
#include "support/memory_terminal.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"
#include "ui/screen.h"

namespace mivo::test {

// The catalogue holds the fields "name" and "city"; the sheets file is db.rs
// in a fresh folder. Files go through a FaultyFiles that fails nothing until told.
class StoreWorld {
 public:
  StoreWorld() {
    std::string block = header_block({"name", "city"});
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
  }

  std::string message() const { return screen.message_shown().value_or("(none)"); }
  std::string sheets_bytes() const { return read_file(sheets_file); }
  std::string work_bytes() const { return read_file(sheets_file + "-"); }

  // A field linked at the front of its line.
  SheetField* add(int column, int line, std::int16_t kind, int length, int flags, const char* text) {
    SheetField* f = sheet.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), true);
    f->kind = kind;
    f->length = static_cast<std::int16_t>(length);
    f->flags = static_cast<std::int16_t>(flags);
    if (text != nullptr) f->text = kind == FIELD_LITERAL ? sheet.keep_text(text) : sheet.find_catalogue_name(text);
    return f;
  }

  TempDir dir;
  std::string sheets_file = dir.file("db.rs");
  MemoryTerminal term;
  Settings settings;
  Screen screen{term, settings};
  Catalogue catalogue;
  Sheet sheet{screen, catalogue};
  SheetList list{screen};
  PosixFiles posix;
  FaultyFiles files{posix};
  SheetStore store{files, screen, sheet, list, sheets_file};
};

}  // namespace mivo::test
