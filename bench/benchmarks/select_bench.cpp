// mivo_select over the largest database, against reading its database file once, and how it grows with the database.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/database_copy.h"
#include "data/demo_files.h"
#include "db/database_lock.h"
#include "harness/bench_context.h"
#include "harness/timing.h"
#include "platform/files.h"
#include "select/select_command.h"
#include "support/fixtures.h"

#if __has_include("db/tag_extension.h")
#include "db/database_image.h"
#include "db/new_index_and_tags.h"
namespace mivo::bench {
inline std::vector<bool> tags_of_first(std::size_t last) { return tagged_up_to(last); }
}  // namespace mivo::bench
#elif __has_include("db/new_index_and_tags.h")
// A commit from before the tag file's extension (scripts/bench-history).
#include "db/database_image.h"
#include "db/new_index_and_tags.h"
namespace mivo::bench {
inline std::string tags_of_first(std::size_t last) { return tag_table_up_to(last); }
}  // namespace mivo::bench
#else
// A commit from before the database's writers were db's (scripts/bench-history).
#include "select/new_files.h"
namespace mivo {
using select::write_index_and_tags;
}  // namespace mivo
namespace mivo::bench {
inline std::string tags_of_first(std::size_t last) { return select::tag_head(last); }
}  // namespace mivo::bench
#endif

namespace mivo::bench {
namespace {

// Two comparisons and two sort keys; 25,677 of the 65,535 records pass.
const std::vector<std::string> SELECT_ARGS = {"--where", "field5 ~ q and field11 < r5", "--sort", "field2:desc",
                                              "--sort", "field9"};

// Runs mivo_select in-process on the database; its summary line.
std::string run_in_process(const std::string& base, Files& files) {
  std::vector<std::string> args = SELECT_ARGS;
  args.push_back(base);
  std::ostringstream out, err;
  if (select::run_select(args, out, err, files, false) != select::EXIT_DONE) {
    throw std::runtime_error("mivo_select failed: " + err.str());
  }
  return out.str();
}

// How many records a run's summary line says it tagged: "..., 511 tagged".
std::size_t tagged_by(const std::string& summary) {
  const std::size_t end = summary.rfind(" tagged");
  const std::size_t start = summary.rfind(", ", end);
  if (end == std::string::npos || start == std::string::npos) throw std::runtime_error("no count tagged: " + summary);
  return std::stoul(summary.substr(start + 2, end - start - 2));
}

// The floor: the database file read front to back once, in 64 KiB pieces.
long read_database_once(Files& files, const std::string& base, std::vector<unsigned char>& buffer) {
  std::unique_ptr<File> file = files.open_read(base + ".db").value_or(nullptr);
  if (!file) throw std::runtime_error("cannot open " + base + ".db");
  long total = read_through(*file, buffer);
  benchmark::DoNotOptimize(buffer.data());
  return total;
}

// The floor of --print: every page of the database file touched once where
// it lies in memory, one byte of each, as a reader that copies nothing must.
// Every page holds values: a record's start, where its values are. (Mapped
// here, not through the package's files, so that scripts/bench-history
// measures earlier commits against the same floor.)
void touch_database_once(const std::string& base) {
  const std::string path = base + ".db";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) throw std::runtime_error("cannot open " + path);
  const auto size = static_cast<std::size_t>(st.st_size);
  void* start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (start == MAP_FAILED) throw std::runtime_error("cannot map " + path);
  const auto* bytes = static_cast<const unsigned char*>(start);
  unsigned sum = 0;
  for (std::size_t at = 0; at < size; at += 4096) sum += bytes[at];
  benchmark::DoNotOptimize(sum);
  ::munmap(start, size);
}

// Runs mivo_select --print in-process on the database, the rows into memory.
void print_in_process(const std::string& base, Files& files) {
  std::vector<std::string> args = SELECT_ARGS;
  args.push_back("--print");
  args.push_back(base);
  std::ostringstream out, err;
  if (select::run_select(args, out, err, files, false) != select::EXIT_DONE) {
    throw std::runtime_error("mivo_select --print failed: " + err.str());
  }
  benchmark::DoNotOptimize(out.str().size());
}

// Asks the system to drop the file's pages from its cache, so that the next
// read comes from the disk (or from whatever caches the disk itself).
void evict(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Times, in turn and round after round: the floor and a run of mivo_select
// with the database file in the page cache, the floor of --print and a run
// of it, the writing of the new index and
// tag file alone, and the floor and a run again with the database file
// dropped from the cache first.
void select_against_floor(benchmark::State& state, const std::string& large_folder) {
  constexpr int ROUNDS = 21;
  DatabaseCopy copy(large_folder + "/large", large_folder + "-select/large");
  PosixFiles files;
  std::vector<unsigned char> buffer(1 << 16);
  std::vector<double> floor_ms, select_ms, write_ms, cold_floor_ms, cold_select_ms, touch_ms, print_ms;
  std::string summary;
  const auto run = [&] { summary = run_in_process(copy.base(), files); };
  for (auto _ : state) {
    for (int round = 0; round <= ROUNDS; ++round) {
      copy.restore();
      double f = ms_of([&] { read_database_once(files, copy.base(), buffer); });
      double s = ms_of(run);
      double t = ms_of([&] { touch_database_once(copy.base()); });
      double p = ms_of([&] { print_in_process(copy.base(), files); });
      const std::string written_index = test::read_file(copy.base() + ".x");
      copy.restore();
      double w = ms_of([&] {
        Result<DatabaseLock> lock = lock_database_for_writing(files, copy.base(), Writing::changes);
        if (!lock ||
            !write_index_and_tags(files, copy.base(), *lock, written_index, tags_of_first(tagged_by(summary)))) {
          throw std::runtime_error("cannot write the index and tags");
        }
      });
      copy.restore();
      evict(copy.base() + ".db");
      double cf = ms_of([&] { read_database_once(files, copy.base(), buffer); });
      evict(copy.base() + ".db");
      double cs = ms_of(run);
      if (round == 0) continue;  // the first round warms the caches
      floor_ms.push_back(f);
      select_ms.push_back(s);
      touch_ms.push_back(t);
      print_ms.push_back(p);
      write_ms.push_back(w);
      cold_floor_ms.push_back(cf);
      cold_select_ms.push_back(cs);
    }
    state.SetIterationTime(median(select_ms) / 1000);
  }
  read_database_once(files, copy.base(), buffer);  // back in the cache for the benchmarks after this one
  std::size_t of = summary.find(" of ");
  std::size_t colon = summary.rfind(": ", of);
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["select_ms"] = median(select_ms);
  state.counters["write_ms"] = median(write_ms);
  state.counters["cold_floor_ms"] = median(cold_floor_ms);
  state.counters["cold_select_ms"] = median(cold_select_ms);
  state.counters["touch_floor_ms"] = median(touch_ms);
  state.counters["print_ms"] = median(print_ms);
  state.counters["selected"] = std::stod(summary.substr(colon + 2, of - colon - 2));
}

// How mivo_select's time grows with the database: 1,000, 10,000 and 65,535
// records of the largest's kind, the same selection, timed in turn; and the
// writing of each run's new index and tag file alone, its fixed part.
void select_growth(benchmark::State& state, const std::string& large_folder) {
  constexpr int ROUNDS = 21;
  const std::vector<int> sizes{1000, 10000, 65535};
  PosixFiles files;
  std::vector<std::unique_ptr<DatabaseCopy>> copies;
  std::vector<TimedWork> contenders;
  for (int n : sizes) {
    const std::string folder = large_folder + "-growth";
    std::filesystem::create_directories(folder);
    std::string source = large_folder + "/large";
    if (n != 65535) {
      source = folder + "/large" + std::to_string(n);
      write_large_database(source, n);
    }
    copies.push_back(std::make_unique<DatabaseCopy>(source, folder + "/copy" + std::to_string(n)));
    const DatabaseCopy& copy = *copies.back();
    contenders.push_back({[&copy] { copy.restore(); }, [&copy, &files] {
                            return ms_of([&] { run_in_process(copy.base(), files); });
                          }});
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const DatabaseCopy& copy = *copies[i];
    // As many tagged as a run tags.
    copy.restore();
    const std::size_t tagged = tagged_by(run_in_process(copy.base(), files));
    contenders.push_back({[&copy] { copy.restore(); },
                          [&copy, &files, tagged] {
                            const std::string index = test::read_file(copy.base() + ".x");
                            return ms_of([&] {
                              Result<DatabaseLock> lock =
                                  lock_database_for_writing(files, copy.base(), Writing::changes);
                              if (!lock || !write_index_and_tags(files, copy.base(), *lock, index, tags_of_first(tagged))) {
                                throw std::runtime_error("cannot write the index and tags");
                              }
                            });
                          }});
  }
  for (auto _ : state) {
    try {
      std::vector<double> ms = medians_in_turn(contenders, ROUNDS);
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        state.counters["ms_" + std::to_string(sizes[i])] = ms[i];
        state.counters["write_ms_" + std::to_string(sizes[i])] = ms[sizes.size() + i];
      }
      state.SetIterationTime(ms[sizes.size() - 1] / 1000);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }
}

}  // namespace

void register_select_benchmarks(const BenchContext& context) {
  const std::string folder = context.large_folder;
  benchmark::RegisterBenchmark("select/against_floor",
                               [folder](benchmark::State& s) { select_against_floor(s, folder); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("growth/select", [folder](benchmark::State& s) { select_growth(s, folder); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace mivo::bench
