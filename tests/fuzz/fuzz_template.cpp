// Fuzz target: any bytes as a sheet template: read into a sheet; a template that reads is written again, and
// what is written reads back as the same sheet and writes as the same text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "db/catalogue.h"
#include "fuzz_checks.h"
#include "sheet/sheet.h"
#include "store/layout_file.h"
#include "store/sheet_format.h"
#include "store/sheet_template.h"
#include "store/template_words.h"
#include "support/fixtures.h"

using namespace mivo;

namespace {

// The sheet as a store writes it: its block and its layout part.
std::string stored_form(const Sheet& sheet) {
  const std::string block = sheet_block_text("s", sheet);
  return block + layout_part_text("s", block_check(block), sheet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Catalogue catalogue;
  const std::string header = test::header_block({"name", "first name", "balance", "a:b}", "[x"});
  std::memcpy(catalogue.header().data(), header.data(), header.size());
  catalogue.build();
  Sheet sheet(catalogue, template_words::DEFAULT_FLAGS);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TemplateReading reading = read_template(text, sheet, catalogue);
  if (reading.error) {
    fuzz::require(reading.error->line >= 1 && reading.error->at <= reading.error->text.size(),
                  "an error outside its line");
    return 0;
  }
  const Result<std::string> written = write_template("s", sheet);
  fuzz::require(written.ok(), "a template that reads cannot be written again");
  Sheet again(catalogue, template_words::DEFAULT_FLAGS);
  const TemplateReading second = read_template(*written, again, catalogue);
  fuzz::require(!second.error, "a written template does not read");
  fuzz::require(stored_form(again) == stored_form(sheet), "a written template reads as another sheet");
  fuzz::require(write_template("s", again).value_or("") == *written, "a template read back writes otherwise");
  return 0;
}
