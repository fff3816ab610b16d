// Fuzz target: any bytes as a sheets file, each listed sheet loaded and written as a template: a template that
// is written reads back as the very sheet, and a sheet that cannot be written is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "db/catalogue.h"
#include "fuzz_checks.h"
#include "memory_files.h"
#include "sheet/sheet.h"
#include "store/layout_file.h"
#include "store/sheet_format.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "store/sheet_template.h"
#include "store/template_words.h"
#include "support/fixtures.h"

using namespace mivo;

namespace {

// The sheet as a store writes it: its block and its layout part.
std::string stored_form(const Sheet& sheet) {
  const std::string block = sheet_block_text(sheet.name, sheet);
  return block + layout_part_text(sheet.name, block_check(block), sheet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Catalogue catalogue;
  const std::string header = test::header_block({"name", "city", "balance", "a:b}", " edge "});
  std::memcpy(catalogue.header().data(), header.data(), header.size());
  catalogue.build();
  fuzz::MemoryFiles files;
  // A layout file beside it, so that formats and computed values come too.
  files.put("db.rs.layout", "sheet s\nline 1 report-header\nfield 2 1 right decimals 2\nfield 3 1 count\n"
                            "field 3 5 sum balance\nacross 2\nhide-empty 2\nfield 2 5 close-up\n");
  files.put("db.rs", std::string(reinterpret_cast<const char*>(data), size));
  Sheet sheet(catalogue, template_words::DEFAULT_FLAGS);
  SheetList list;
  SheetStore store(files, sheet, list, "db.rs");
  store.scan_sheet_names();
  for (int i = 0; i < list.count(); ++i) {
    const std::string name(list.name(i));
    if (!store.load_named(name) || !store.unknown_field_names().empty()) continue;
    in_file_order(sheet);
    const Result<std::string> written = write_template(name, sheet);
    if (!written) {
      fuzz::require(!written.message().empty(), "a sheet refused as a template without a reason");
      continue;
    }
    Sheet again(catalogue, template_words::DEFAULT_FLAGS);
    const TemplateReading reading = read_template(*written, again, catalogue);
    fuzz::require(!reading.error, "a written template does not read");
    fuzz::require(reading.name == name, "a written template names another sheet");
    again.name = name;
    fuzz::require(stored_form(again) == stored_form(sheet), "a written template reads as another sheet");
  }
  return 0;
}
