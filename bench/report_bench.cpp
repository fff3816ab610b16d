// Report generation over the largest database, against reading its files once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "bench_context.h"
#include "config/settings.h"
#include "db/catalogue.h"
#include "db/records.h"
#include "demo_files.h"
#include "platform/files.h"
#include "platform/memory_terminal.h"
#include "report/report_generator.h"
#include "sheet/sheet.h"
#include "ui/screen.h"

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
      SheetField* field = sheet.create_field(static_cast<std::int16_t>(f.column), static_cast<std::int16_t>(f.line), false);
      if (field == nullptr) throw std::runtime_error("the benchmark sheet does not fit the field pool");
      field->kind = static_cast<std::int16_t>(f.kind);
      field->length = static_cast<std::int16_t>(f.length);
      field->flags = static_cast<std::int16_t>(f.flags);
      field->text = f.kind == FIELD_LITERAL ? sheet.keep_text(f.text) : sheet.find_catalogue_name(f.text.c_str());
      sheet.link_field(field->line, field);
    }
  }

  Settings settings;
  MemoryTerminal term;
  Screen screen{term, settings};
  Catalogue catalogue;
  RecordAccess records;
  Sheet sheet{screen, catalogue};
  PosixFiles files;
  ReportGenerator generator{files, screen, sheet, catalogue, records};
};

long file_size(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void report(benchmark::State& state, const std::string& base, int repeat_records) {
  ReportWorld world(base, repeat_records);
  for (auto _ : state) {
    if (world.generator.generate_report(base) != ReportGenerator::Outcome::complete) {
      state.SkipWithError("the report did not complete");
      break;
    }
  }
  state.counters["report_bytes"] = static_cast<double>(file_size(base + ".rpt"));
  state.counters["records"] = 511;
}

// The floor: the index and the database file read front to back once, in
// large pieces, through the same file objects.
void read_floor(benchmark::State& state, const std::string& base) {
  PosixFiles files;
  std::vector<unsigned char> buffer(1 << 16);
  long bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const char* suffix : {".x", ".db"}) {
      std::unique_ptr<File> file = files.open_read(base + suffix);
      if (!file) {
        state.SkipWithError("cannot open the database files");
        return;
      }
      bytes += read_whole(*file, buffer);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["bytes_read"] = static_cast<double>(bytes);
}

}  // namespace

void register_report_benchmarks(const BenchContext& context) {
  const std::string base = context.large_folder + "/large";
  benchmark::RegisterBenchmark("report/records_follow", [base](benchmark::State& s) { report(s, base, 0); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5);
  benchmark::RegisterBenchmark("report/record_per_page", [base](benchmark::State& s) { report(s, base, 1); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5);
  benchmark::RegisterBenchmark("report/read_floor", [base](benchmark::State& s) { read_floor(s, base); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5);
}

}  // namespace mivo::bench
