// Report generation over the largest database, against reading its files once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "bench_context.h"
#include "config/settings.h"
#include "db/catalogue.h"
#include "db/records.h"
#include "demo_files.h"
#include "platform/files.h"
#include "report/report_generator.h"
#include "sheet/sheet.h"

namespace mivo::bench {
namespace {

// Reads a whole file into the buffer, piece by piece; the byte count.
long read_whole(File& file, std::span<unsigned char> buffer) {
  long total = 0;
  for (;;) {
    long n = file.read(buffer.data(), buffer.size());
    if (n <= 0) return total;
    total += n;
  }
}

// The objects a report run needs, opened on the largest database the way
// start-up opens them, with the sheet of 60 lines.
struct ReportWorld {
  ReportWorld(const std::string& base, int repeat_records) {
    std::unique_ptr<File> database = files.open_read(base + ".db");
    std::unique_ptr<File> index = files.open_read(base + ".x");
    std::unique_ptr<File> tag_file = files.open_read(base + ".tg");
    if (!database || !index || !tag_file) throw std::runtime_error("cannot open " + base);
    auto& header = catalogue.header();
    if (database->read(header.data(), header.size()) != static_cast<long>(header.size()) || !catalogue.build()) {
      throw std::runtime_error("bad header in " + base + ".db");
    }
    records.attach(std::move(database), std::move(index));
    auto& tags = records.tags();
    if (tag_file->read(tags.data(), tags.size()) != static_cast<long>(tags.size())) {
      throw std::runtime_error("short tag file " + base + ".tg");
    }
    sheet.start_empty_sheet();
    sheet.settings.repeat_records = static_cast<std::int16_t>(repeat_records);
    for (const StoredSheetField& f : largest_sheet_fields()) {
      SheetField* field =
          sheet.create_field(static_cast<std::int16_t>(f.column), static_cast<std::int16_t>(f.line), false).field;
      if (field == nullptr) throw std::runtime_error("the benchmark sheet does not fit the field pool");
      field->kind = static_cast<std::int16_t>(f.kind);
      field->length = static_cast<std::int16_t>(f.length);
      field->flags = static_cast<std::int16_t>(f.flags);
      field->text = f.kind == FIELD_LITERAL ? sheet.keep_text(f.text).text : sheet.find_catalogue_name(f.text.c_str());
      sheet.link_field(field->line, field);
    }
  }

  // The report of one run, with the default settings' line ends.
  ReportResult generate(const std::string& base) {
    const LineEnd line_end = settings.number(NumberSetting::rg_add_cr) != 0 ? LineEnd::cr_lf : LineEnd::lf;
    return generator.generate_report(base, line_end).result;
  }

  Settings settings;
  Catalogue catalogue;
  RecordAccess records;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  PosixFiles files;
  ReportGenerator generator{files, sheet, catalogue, records};
};

long file_size(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The floor: the index and the database file read front to back once, in
// large pieces, through the same file objects; the bytes read.
long read_floor(Files& files, const std::string& base, std::vector<unsigned char>& buffer) {
  long bytes = 0;
  for (const char* suffix : {".x", ".db"}) {
    std::unique_ptr<File> file = files.open_read(base + suffix);
    if (!file) throw std::runtime_error("cannot open " + base + suffix);
    bytes += read_whole(*file, buffer);
  }
  benchmark::DoNotOptimize(buffer.data());
  return bytes;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t mid = v.size() / 2;
  return v.size() % 2 != 0 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Times the floor and a report in each mode in turn, round after round, so
// that load from elsewhere on the machine weighs on all three alike.
void reports_against_floor(benchmark::State& state, const std::string& base) {
  constexpr int ROUNDS = 21;
  ReportWorld follow(base, 0);
  ReportWorld per_page(base, 1);
  PosixFiles files;
  std::vector<unsigned char> buffer(1 << 16);
  std::vector<double> floor_ms, follow_ms, per_page_ms;
  long bytes = 0;
  auto ms_of = [](auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    for (int round = 0; round <= ROUNDS; ++round) {
      settle(base + ".rpt");
      double f = ms_of([&] { bytes = read_floor(files, base, buffer); });
      settle(base + ".rpt");
      double a = ms_of([&] { follow.generate(base); });
      settle(base + ".rpt");
      double b = ms_of([&] { per_page.generate(base); });
      if (round == 0) continue;  // the first round warms the caches
      floor_ms.push_back(f);
      follow_ms.push_back(a);
      per_page_ms.push_back(b);
    }
    state.SetIterationTime(median(follow_ms) / 1000);
  }
  // Each run leaves the last report of its own mode; check both complete.
  if (follow.generate(base) != ReportResult::complete || per_page.generate(base) != ReportResult::complete) {
    state.SkipWithError("a report did not complete");
    return;
  }
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["follow_ms"] = median(follow_ms);
  state.counters["per_page_ms"] = median(per_page_ms);
  state.counters["floor_bytes"] = static_cast<double>(bytes);
  state.counters["report_bytes"] = static_cast<double>(file_size(base + ".rpt"));
}

}  // namespace

void register_report_benchmarks(const BenchContext& context) {
  const std::string base = context.large_folder + "/large";
  benchmark::RegisterBenchmark("report/against_floor",
                               [base](benchmark::State& s) { reports_against_floor(s, base); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace mivo::bench
