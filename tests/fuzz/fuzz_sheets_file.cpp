// Fuzz target: any bytes as a sheets file, scanned, every listed sheet loaded, stored and loaded again, one dropped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "config/settings.h"
#include "db/catalogue.h"
#include "fuzz_checks.h"
#include "memory_files.h"
#include "sheet/sheet.h"
#include "store/sheet_format.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "support/fixtures.h"

using namespace mivo;

namespace {

constexpr const char* SHEETS = "db.rs";
constexpr const char* WORK = "db.rs-";

// The sheets of one database, in memory.
struct World {
  World() {
    std::string block = test::header_block({"name", "city", "phone"});
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
  }
  fuzz::MemoryFiles files;
  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  SheetStore store{files, sheet, list, SHEETS};
};

// How a sheet loads: whether it loaded with no message at all, and what it holds.
struct Loaded {
  bool clean = false;
  fuzz::SheetImage image;
  bool operator==(const Loaded&) const = default;
};

Loaded load(World& w, const std::string& name) {
  const Outcome loaded = w.store.load_named(name);
  fuzz::require(!w.sheet.modified, "a load left the sheet modified");
  return Loaded{loaded.message().empty(), fuzz::image_of(w.sheet)};
}

// The names of every marker line of a file, in file order.
std::vector<std::string> marker_names(const std::string& bytes) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) break;
    std::string_view line(bytes.data() + start, lf - start);
    if (is_marker_line(line)) names.emplace_back(marker_name(line));
    start = lf + 1;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World w;
  const std::string original(reinterpret_cast<const char*>(data), size);
  w.files.put(SHEETS, original);
  w.store.scan_sheet_names();
  fuzz::require(w.list.count() <= SHEETS_MAX, "more names listed than the list holds");

  std::vector<std::string> names;
  for (int i = 0; i < w.list.count(); ++i) names.emplace_back(w.list.name(i));
  std::map<std::string, Loaded> before;
  for (const std::string& name : names) {
    fuzz::require(w.list.find_sheet_name(name) >= 0, "a listed name is not found");
    before[name] = load(w, name);
  }

  // Store every listed sheet in turn: it loads back as it was, and so does every other.
  for (const std::string& name : names) {
    load(w, name);
    const std::string previous = w.files.get(SHEETS).value_or("");
    w.sheet.modified = true;
    fuzz::require(w.store.store_current().ok(), "a store failed on files that never fail");
    fuzz::require(!w.sheet.modified, "a store left the sheet modified");
    fuzz::require(w.files.get(WORK) == previous, "the work file is not the file before the store");
    const std::string now = w.files.get(SHEETS).value_or("");
    std::vector<std::string> markers = marker_names(now);
    fuzz::require(!markers.empty() && markers.front() == name, "the stored sheet is not the first block");
    fuzz::require(std::count(markers.begin(), markers.end(), name) == 1, "the stored sheet's name is not alone");
    for (const std::string& other : names) {
      Loaded again = load(w, other);
      if (other == name) {
        // A sheet that loaded with a loss is stored as it loaded.
        if (before[name].clean) fuzz::require(again == before[name], "a stored sheet loads back changed");
        before[name] = again;
      } else {
        fuzz::require(again == before[other], "a sheet changed when another was stored");
      }
    }
  }

  // Drop the first listed sheet: its blocks go, every other listed sheet stays as it was.
  if (!names.empty()) {
    w.sheet.name = "(none of the listed names)";
    const std::string dropped = names.front();
    const std::string previous = w.files.get(SHEETS).value_or("");
    fuzz::require(w.store.drop_sheet(dropped).ok(), "a drop failed on files that never fail");
    fuzz::require(w.files.get(WORK) == previous, "the work file is not the file before the drop");
    std::vector<std::string> markers = marker_names(w.files.get(SHEETS).value_or(""));
    fuzz::require(std::count(markers.begin(), markers.end(), dropped) == 0, "a dropped sheet is still there");
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (names[i] == dropped) continue;
      fuzz::require(load(w, names[i]) == before[names[i]], "a sheet changed when another was dropped");
    }
  }
  return 0;
}
