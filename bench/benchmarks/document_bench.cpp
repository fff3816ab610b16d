// A report that uses every part of a sheet as a document (sections, a group, number formats, computed values,
// the page count) over the largest database, against the same records through a plain body sheet.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/demo_files.h"
#include "db/open_database.h"
#include "harness/bench_context.h"
#include "harness/timing.h"
#include "platform/files.h"
#include "report/report_generator.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"

namespace mivo::bench {
namespace {

constexpr int FILL_TRIM = 24;
// The body both sheets print for every record: the first 48 lines of the
// largest report's sheet, on sheet lines 3 to 50.
constexpr int BODY_FIRST = 3;
constexpr int BODY_LINES = 48;

std::vector<StoredSheetField> body_fields() {
  std::vector<StoredSheetField> fields;
  for (StoredSheetField f : largest_sheet_fields()) {
    if (f.line >= BODY_LINES) continue;
    f.line += BODY_FIRST;
    fields.push_back(f);
  }
  return fields;
}

// The document: a report header with the date and time, a page header with
// "Page n of N", a header and a footer for each group of field1 (every
// record is a group of its own there: the most work groups can make), the
// body with running numbers and a right-aligned field, a page footer and a
// report footer with counts and totals. The computed values stand in the
// sheets file as literals; the layout file says what they are.
std::vector<StoredSheetField> document_fields() {
  std::vector<StoredSheetField> fields = body_fields();
  auto literal = [&fields](int column, int line, const std::string& text) {
    fields.push_back({column, line, 0, static_cast<int>(text.size()), FILL_TRIM, text});
  };
  literal(0, 0, "Largest report");
  literal(20, 0, "dddddddddd");  // date
  literal(31, 0, "ttttt");       // time
  literal(0, 1, "Page");
  literal(5, 1, "nnn");  // page
  literal(9, 1, "of");
  literal(12, 1, "nnn");  // page count
  literal(0, 2, "Group of");
  fields.push_back({9, 2, 1, 20, FILL_TRIM, "field1"});
  literal(30, 2, "nnnnn");  // running number in the report
  literal(0, 51, "nnnnn");  // count in the group
  literal(6, 51, "ssssssssssss");  // sum of field2 in the group
  literal(19, 51, "aaaaaaaaaaaa");  // average of field3 in the group
  literal(0, 52, "nnnnn");  // count on the page
  literal(6, 52, "ssssssssssss");  // sum of field2 on the page
  literal(19, 52, "nnn");  // page
  literal(0, 53, "nnnnn");  // count in the report
  literal(6, 53, "ssssssssssss");  // sum of field2
  literal(19, 53, "mmmmmmmmmmmm");  // least of field4
  literal(32, 53, "MMMMMMMMMMMM");  // greatest of field4
  return fields;
}

const char* const DOCUMENT_LAYOUT =
    "sheet document\n"
    "date-format DD.MM.YYYY\n"
    "group 1 field1\n"
    "line 1 report-header\n"
    "line 2 page-header\n"
    "line 3 group-header 1\n"
    "line 52 group-footer 1\n"
    "line 53 page-footer\n"
    "line 54 report-footer\n"
    "field 1 21 date\n"
    "field 1 32 time\n"
    "field 2 6 page right\n"
    "field 2 13 page-count right\n"
    "field 3 31 number report right thousands ,\n"
    "field 4 6 right\n"
    "field 52 1 count group 1 right\n"
    "field 52 7 sum field2 group 1 right decimals 2 thousands ,\n"
    "field 52 20 average field3 group 1 right decimals 2\n"
    "field 53 1 count page right\n"
    "field 53 7 sum field2 page right decimals 2 thousands ,\n"
    "field 53 20 page right\n"
    "field 54 1 count report right\n"
    "field 54 7 sum field2 report right decimals 2 thousands ,\n"
    "field 54 20 min field4 report right blank-when-zero\n"
    "field 54 33 max field4 report centre\n";

// The largest database, opened as start-up opens it, with one sheet loaded
// from a sheets file and its layout file as Load sheet loads it.
class SheetReport {
 public:
  SheetReport(const std::string& base, const std::string& sheets_file, const std::string& name) {
    if (Outcome failure = open_database(files_, base, catalogue_, records_); !failure) {
      throw std::runtime_error(base + ": " + std::string(failure.message()));
    }
    SheetStore store(files_, sheet_, list_, sheets_file);
    store.scan_sheet_names();
    Outcome loaded = store.load_named(name);
    if (!loaded || !loaded.message().empty()) {
      throw std::runtime_error(sheets_file + ": " + name + ": " + std::string(loaded.message()));
    }
  }
  SheetReport(const SheetReport&) = delete;
  SheetReport& operator=(const SheetReport&) = delete;

  void generate(const std::string& name) {
    Outcome outcome = generator_.generate_report(name, LineEnd::lf);
    if (!outcome) {
      throw std::runtime_error("the report did not complete: " + std::string(outcome.message()));
    }
  }
  bool uses_sections() const { return sheet_.layout.uses_sections(); }

 private:
  Settings settings_;
  Catalogue catalogue_;
  RecordAccess records_;
  Sheet sheet_{catalogue_, settings_.number(NumberSetting::rg_default_flags)};
  SheetList list_;
  PosixFiles files_;
  ReportGenerator generator_{files_, sheet_, catalogue_, records_};
};

long file_size(const std::string& path) {
  std::unique_ptr<File> in = PosixFiles().open_read(path).value_or(nullptr);
  std::vector<unsigned char> buffer(1 << 16);
  return in ? read_through(*in, buffer) : -1;
}

// Times the two reports in turn, round after round.
void document_against_plain(benchmark::State& state, const std::string& folder) {
  constexpr int ROUNDS = 21;
  const std::string base = folder + "/large";
  const std::string sheets = folder + "/document.rs";
  const std::vector<int> settings = largest_sheet_settings(0);
  write_bytes(sheets, sheet_block_text("document", settings, document_fields()) +
                          sheet_block_text("plain", settings, body_fields()));
  write_bytes(sheets + ".layout", DOCUMENT_LAYOUT);
  try {
    SheetReport plain(base, sheets, "plain");
    SheetReport document(base, sheets, "document");
    if (plain.uses_sections() || !document.uses_sections()) throw std::runtime_error("the sheets did not load");
    const std::string plain_report = folder + "/plain";
    const std::string document_report = folder + "/document";
    std::vector<TimedWork> contenders{
        {[&] { settle(plain_report + ".rpt"); }, [&] { return ms_of([&] { plain.generate(plain_report); }); }},
        {[&] { settle(document_report + ".rpt"); },
         [&] { return ms_of([&] { document.generate(document_report); }); }},
    };
    for (auto _ : state) {
      std::vector<double> ms = medians_in_turn(contenders, ROUNDS);
      state.counters["plain_ms"] = ms[0];
      state.counters["document_ms"] = ms[1];
      state.SetIterationTime(ms[1] / 1000);
    }
    state.counters["plain_bytes"] = static_cast<double>(file_size(plain_report + ".rpt"));
    state.counters["document_bytes"] = static_cast<double>(file_size(document_report + ".rpt"));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace

void register_document_benchmarks(const BenchContext& context) {
  const std::string folder = context.large_folder;
  benchmark::RegisterBenchmark("report/document_against_plain",
                               [folder](benchmark::State& s) { document_against_plain(s, folder); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace mivo::bench
