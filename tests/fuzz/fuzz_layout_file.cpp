// Fuzz target: any bytes as the layout file beside a sheets file of one sheet: loaded, checked, printed as a
// plan, stored and loaded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "db/catalogue.h"
#include "fuzz_checks.h"
#include "memory_files.h"
#include "platform/buffered_writer.h"
#include "report/report_plan.h"
#include "report/report_run.h"
#include "sheet/sheet.h"
#include "store/layout_file.h"
#include "store/sheet_format.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "support/fixtures.h"

using namespace mivo;

namespace {

constexpr const char* SHEETS = "db.rs";
constexpr const char* LAYOUT = "db.rs.layout";

// A sheet with fields on lines 1 to 6 (as the layout file counts them):
// literals, database fields and two of each at one place.
const std::string SHEET = test::sheet_block("s", {4, 72, 0, 60, 0},
                                            {{0, 0, 0, 5, 24, "Title"},
                                             {0, 1, 1, 10, 24, "city"},
                                             {2, 2, 1, 12, 24, "name"},
                                             {20, 2, 1, 8, 24, "balance"},
                                             {20, 3, 0, 8, 24, "stand in"},
                                             {0, 4, 0, 4, 24, "Page"},
                                             {5, 4, 0, 2, 24, "pa"},
                                             {5, 4, 0, 0, 24, ""},
                                             {0, 5, 1, 3, 24, "phone"}});

// Records with runs of equal cities, numbers and values that are not, empty ones.
const std::vector<std::vector<std::string>> RECORDS = {
    {"Ann", "Oslo", "12.50", "1"},   {"Bob", "Oslo", "-3", ""},      {"Cy", "", "n/a", "22"},
    {"Di", "", "1000000.125", "x"}, {"Ed", "Rome", "0", "0.0"},     {"Fay", "Oslo", "7", "-1"},
};

struct World {
  World() {
    std::string block = test::header_block({"name", "city", "balance", "phone"});
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
    std::string db = block;
    std::vector<std::uint16_t> numbers;
    for (const auto& r : RECORDS) {
      db += test::record_block(r);
      numbers.push_back(static_cast<std::uint16_t>(numbers.size() + 1));
    }
    files.put("db.db", db);
    files.put("db.x", test::index_bytes(numbers));
    records.attach(files.open_read("db.db").value_or(nullptr), files.open_read("db.x").value_or(nullptr));
    records.tags().fill(1);
  }
  fuzz::MemoryFiles files;
  Settings settings;
  RecordAccess records;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  SheetStore store{files, sheet, list, SHEETS};
};

// What the loaded sheet must be, whatever the file said.
void check_sheet(const Sheet& sheet) {
  const ReportLayout& layout = sheet.layout;
  const int levels = layout.group_levels();
  for (int level = levels; level < GROUP_LEVELS; ++level) {
    fuzz::require(layout.group_keys[static_cast<std::size_t>(level)].empty(), "a group key after a level without");
  }
  for (int line = 0; line < SHEET_LINES; ++line) {
    const LineSection s = layout.lines[static_cast<std::size_t>(line)];
    if (s.is_group()) fuzz::require(s.level >= 1 && s.level <= levels, "a line of a group that has no key");
    fuzz::require(section_refusal(sheet, line, s).ok(), "a computed value where it has no meaning");
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      const FieldFormat& format = f->format;
      fuzz::require(format.kept <= layout.kept_field_entries.size(), "a field's kept entry is not there");
      fuzz::require(format.number.decimals >= NumberFormat::AS_WRITTEN &&
                        format.number.decimals <= NumberFormat::DECIMALS_MOST,
                    "decimals out of range");
      if (f->kind == FIELD_LITERAL) {
        fuzz::require(format.number == NumberFormat{} && !format.close_up, "a literal with a format");
      }
    }
  }
  const LabelLayout& labels = layout.labels;
  fuzz::require(labels.across >= 1 && labels.across <= LABELS_ACROSS_MOST, "labels across out of range");
  fuzz::require(labels.step >= 0 && labels.step <= LABEL_NUMBER_MOST && labels.start >= 1 &&
                    labels.start <= LABEL_NUMBER_MOST && labels.copies >= 1 && labels.copies <= LABEL_NUMBER_MOST,
                "a label's step, start or copies out of range");
}

// Prints the sheet in the two passes a page count takes, and holds the
// report to its pages: each ends with a form feed, none is longer than the
// page size, and with a page footer each is exactly that long; the pass
// that counts finds the pages the writing pass writes; and the writing pass
// writes the same from the records the counting pass kept as from the files.
void check_report(World& w, const ReportPlan& plan) {
  const LocalTime time{2026, 12, 30, 14, 5, 9};
  KeptRecords kept;
  ReportRun count(w.sheet, w.catalogue, w.records, plan, nullptr, {}, time, 0);
  count.run({}, &kept);
  std::string reports[2];
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<File> file = w.files.create("db.rpt").value_or(nullptr);
    fuzz::require(file != nullptr, "the report could not be made in memory");
    BufferedWriter writer(*file);
    ReportRun run(w.sheet, w.catalogue, w.records, plan, &writer, "\n", time, count.pages());
    const Outcome ran = run.run({}, pass == 0 ? &kept : nullptr);
    fuzz::require(writer.flush() && file->close(), "the report could not be written in memory");
    reports[pass] = w.files.get("db.rpt").value_or("");
    if (!ran) return;  // a database field of the sheet the catalogue lacks
    fuzz::require(run.pages() == count.pages(), "the pages counted are not the pages written");
  }
  fuzz::require(reports[0] == reports[1], "the kept records print otherwise than the files'");
  if (!plan.document()) return;
  const std::string& report = reports[0];
  fuzz::require(report.empty() || report.back() == '\f', "the last page has no form feed");
  const int size = w.sheet.settings.page_size;
  const bool footer = plan.height({Section::page_footer, 0}) > 0;
  std::size_t start = 0;
  while (start < report.size()) {
    const std::size_t end = report.find('\f', start);
    const long lines = std::count(report.begin() + static_cast<long>(start), report.begin() + static_cast<long>(end), '\n');
    if (size > 0) fuzz::require(lines <= size, "a page longer than the page size");
    if (footer) fuzz::require(lines == size, "a page with a footer not of the page size");
    start = end + 1;
  }
}

// The sheet as stored: its settings, each field with its format and what
// was kept of it, and the part's entries about the sheet, all in sorted
// lines, since a store and a load turn round the order of a line's fields
// (and with it the "#k" of fields that share a place).
std::string stored_form(const Sheet& sheet) {
  std::vector<std::string> lines;
  const ReportLayout& layout = sheet.layout;
  for (int line = 0; line < SHEET_LINES; ++line) {
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      const NumberFormat& n = f->format.number;
      std::string d = std::to_string(f->column) + " " + std::to_string(f->line) + " " + std::to_string(f->kind) + " " +
                      std::to_string(f->length) + " " + std::to_string(f->flags) + " [" +
                      (f->text != nullptr ? f->text : "") + "] ";
      if (is_computed(*f)) d += computed_words(*f);
      d += " " + std::to_string(static_cast<int>(n.align)) + " " + std::to_string(n.decimals) + " [" +
           std::string(n.thousands.text()) + "] [" + std::string(n.mark.text()) + "] " +
           (n.blank_when_zero ? "blank" : "") + (f->format.close_up ? " close-up" : "") + " ";
      if (f->format.kept != 0) d += layout.kept_field_entries[f->format.kept - 1u];
      lines.push_back(d);
    }
  }
  const std::string part = layout_part_text(sheet.name, "", sheet);
  std::size_t start = 0;
  while (start < part.size()) {
    std::size_t end = part.find('\n', start);
    std::string entry = part.substr(start, end - start);
    if (entry.rfind("field ", 0) != 0) lines.push_back(entry);
    start = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& l : lines) sorted += l + "\n";
  return sorted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World w;
  w.files.put(SHEETS, SHEET);
  w.files.put(LAYOUT, std::string(reinterpret_cast<const char*>(data), size));
  w.store.scan_sheet_names();
  const Outcome loaded = w.store.load_named("s");
  fuzz::require(loaded.ok(), "the sheet did not load");
  check_sheet(w.sheet);
  ReportPlan plan;
  plan.gather(w.sheet, w.catalogue);
  // Small pages, so that sections break and run over them.
  for (int size : {0, 3, 60}) {
    w.sheet.settings.page_size = static_cast<std::int16_t>(size);
    plan.gather(w.sheet, w.catalogue);
    if (plan.refusal()) check_report(w, plan);
  }
  w.sheet.settings.page_size = 60;

  // Stored and loaded again, it is what it was, with nothing left out.
  const std::string before = stored_form(w.sheet);
  w.sheet.modified = true;
  fuzz::require(w.store.store_current().ok(), "a store failed on files that never fail");
  const Outcome again = w.store.load_named("s");
  fuzz::require(again.message().empty() || again.message() == LAYOUT_ENTRIES_KEPT, "a stored layout loads with a loss");
  check_sheet(w.sheet);
  fuzz::require(stored_form(w.sheet) == before, "a stored sheet loads back changed");
  return 0;
}
