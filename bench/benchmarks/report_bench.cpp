// Report generation over the largest database, against reading its files once, and its growth with the records
// tagged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "data/demo_files.h"
#include "data/phone_list.h"
#include "harness/bench_context.h"
#include "harness/report_world.h"
#include "harness/timing.h"
#include "platform/file_replacement.h"
#include "platform/files.h"

namespace mivo::bench {
namespace {

long file_size(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The floor: the database's files (by default the index and the database
// file) read front to back once, in large pieces, through the same file
// objects, and then as many bytes as a report holds written the one way the
// package writes a file: beside its name, synced, renamed into place, the
// folder synced. The bytes read.
long read_floor(Files& files, const std::string& base, std::vector<unsigned char>& buffer, long report_bytes,
                std::initializer_list<const char*> suffixes = {".x", ".db"}) {
  long bytes = 0;
  for (const char* suffix : suffixes) {
    std::unique_ptr<File> file = files.open_read(base + suffix).value_or(nullptr);
    if (!file) throw std::runtime_error("cannot open " + base + suffix);
    bytes += read_through(*file, buffer);
  }
  benchmark::DoNotOptimize(buffer.data());
  const std::string written = base + "-floor.rpt";
  FileReplacement out(files, written);
  bool whole = out.open().ok();
  for (long left = report_bytes; whole && left > 0; left -= static_cast<long>(buffer.size())) {
    whole = out.file().write(buffer.data(), std::min(buffer.size(), static_cast<std::size_t>(left))).ok();
  }
  if (!whole || !out.finish() || !out.put_in_place()) throw std::runtime_error("cannot write " + written);
  return bytes;
}

// Times the floor and a report in each mode in turn, round after round, so
// that load from elsewhere on the machine weighs on all three alike.
void reports_against_floor(benchmark::State& state, const std::string& base) {
  constexpr int ROUNDS = 21;
  ReportWorld follow(base, largest_sheet_settings(0), largest_sheet_fields());
  ReportWorld per_page(base, largest_sheet_settings(1), largest_sheet_fields());
  PosixFiles files;
  std::vector<unsigned char> buffer(1 << 16);
  std::vector<double> floor_ms, follow_ms, per_page_ms;
  long bytes = 0;
  // The floor writes as much as the report: the size of the one before.
  if (!follow.generate(base)) {
    state.SkipWithError("a report did not complete");
    return;
  }
  const long report_bytes = file_size(base + ".rpt");
  for (auto _ : state) {
    for (int round = 0; round <= ROUNDS; ++round) {
      settle(base + "-floor.rpt");
      double f = ms_of([&] { bytes = read_floor(files, base, buffer, report_bytes); });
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
  if (!follow.generate(base) || !per_page.generate(base)) {
    state.SkipWithError("a report did not complete");
    return;
  }
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["follow_ms"] = median(follow_ms);
  state.counters["per_page_ms"] = median(per_page_ms);
  state.counters["floor_bytes"] = static_cast<double>(bytes);
  state.counters["report_bytes"] = static_cast<double>(file_size(base + ".rpt"));
}

// A report of every record of the largest database of the demo's kind,
// through the demo's phone list, against its floor: the index, the tag file
// and the database file read once and the report's bytes written. Timed in
// turn, round after round.
void phone_list_against_floor(benchmark::State& state, const std::string& folder, const std::string& mkdb_binary) {
  constexpr int ROUNDS = 21;
  std::string base;
  std::unique_ptr<ReportWorld> world;
  try {
    base = write_phone_list(folder, mkdb_binary);
    world = std::make_unique<ReportWorld>(base, PHONE_LIST_SHEET);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (!world->generate(base)) {
    state.SkipWithError("the phone list did not complete");
    return;
  }
  const long report_bytes = file_size(base + ".rpt");
  PosixFiles files;
  std::vector<unsigned char> buffer(1 << 16);
  std::vector<double> floor_ms, report_ms;
  long bytes = 0;
  for (auto _ : state) {
    for (int round = 0; round <= ROUNDS; ++round) {
      settle(base + "-floor.rpt");
      double f = ms_of([&] { bytes = read_floor(files, base, buffer, report_bytes, {".x", ".tg", ".db"}); });
      settle(base + ".rpt");
      double r = ms_of([&] { world->generate(base); });
      if (round == 0) continue;  // the first round warms the caches
      floor_ms.push_back(f);
      report_ms.push_back(r);
    }
    state.SetIterationTime(median(report_ms) / 1000);
  }
  if (!world->generate(base) || file_size(base + ".rpt") != report_bytes) {
    state.SkipWithError("the phone list did not complete");
    return;
  }
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["report_ms"] = median(report_ms);
  state.counters["floor_bytes"] = static_cast<double>(bytes);
  state.counters["report_bytes"] = static_cast<double>(report_bytes);
  state.counters["records"] = PHONE_LIST_ROWS;
}

// How the report's time grows with the records it writes: 1, 10, 100, 511
// and all of the 65,535 index entries tagged, and none (the walk of the
// index and the file's creation alone), timed in turn.
void report_growth(benchmark::State& state, const std::string& base) {
  constexpr int ROUNDS = 21;
  const std::vector<int> tagged{0, 1, 10, 100, 511, 65535};
  std::vector<std::unique_ptr<ReportWorld>> worlds;
  std::vector<TimedWork> contenders;
  for (int n : tagged) {
    worlds.push_back(std::make_unique<ReportWorld>(base, largest_sheet_settings(0), largest_sheet_fields()));
    ReportWorld& world = *worlds.back();
    world.tag_first(n);
    // Each size replaces a report of its own, as a user's next report
    // replaces the last one of the same kind.
    const std::string name = base + "-" + std::to_string(n);
    contenders.push_back({[name] { settle(name + ".rpt"); }, [&world, name] {
                            return ms_of([&] {
                              if (!world.generate(name)) {
                                throw std::runtime_error("a report did not complete");
                              }
                            });
                          }});
  }
  for (auto _ : state) {
    try {
      std::vector<double> ms = medians_in_turn(contenders, ROUNDS);
      for (std::size_t i = 0; i < tagged.size(); ++i) state.counters["ms_" + std::to_string(tagged[i])] = ms[i];
      state.SetIterationTime(ms.back() / 1000);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }
}

}  // namespace

void register_report_benchmarks(const BenchContext& context) {
  const std::string base = context.large_folder + "/large";
  benchmark::RegisterBenchmark("report/against_floor",
                               [base](benchmark::State& s) { reports_against_floor(s, base); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  const std::string phones = context.data_folder;
  const std::string mkdb = context.mkdb_binary;
  benchmark::RegisterBenchmark("report/phone_list",
                               [phones, mkdb](benchmark::State& s) { phone_list_against_floor(s, phones, mkdb); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("growth/report", [base](benchmark::State& s) { report_growth(s, base); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace mivo::bench
