// The benchmark program: writes the databases, runs every benchmark, and writes the tables of figures.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "data/demo_files.h"
#include "harness/bench_context.h"
#include "harness/processes.h"
#include "tables/tables.h"

#ifndef MIVO_REPORT_BINARY
// Carries one benchmark session from the command line to the finished tables. main takes out its
// own options, writes the two databases, registers the benchmarks and runs them through a
// KeepingReporter. all_tables then reads the runs that reporter kept, and the exit status tells
// scripts whether a run failed or a figure missed its target.
#define MIVO_REPORT_BINARY ""
#endif

namespace mivo::bench {
namespace {

// Returns the value of "--name=value" and removes each match from argv by moving the other
// arguments down, lowering argc to fit. The last match wins, and none gives an empty string.
// "--table t.md", without the equals sign, does not match and stays in argv.
std::string option(int& argc, char** argv, const std::string& name) {
  std::string value;
  const std::string prefix = "--" + name + "=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) value = argv[i] + prefix.size();
    else argv[kept++] = argv[i];
  }
  argc = kept;
  return value;
}

// The three tables, each under its heading, and whether every figure meets its target.
Table all_tables(const KeepingReporter& runs, const BenchContext& context) {
  Table figures = figures_table(runs);
  Table peers = peers_table(runs, context);
  Table growth = growth_table(runs);
  return {figures.text + "\n### Side by side with the tools a user might pick instead\n\n" + peers.text +
              "\n### How the time grows\n\n" + growth.text,
          figures.all_met && peers.all_met && growth.all_met};
}

}  // namespace
}  // namespace mivo::bench

int main(int argc, char** argv) {
  using namespace mivo::bench;
  // Both options have to be taken out before the benchmark library checks the arguments, since it
  // reports whatever it does not know and the program would stop.
  std::string table_file = option(argc, argv, "table");
  std::string data = option(argc, argv, "data");
  if (data.empty()) data = "bench-data";
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // The values follow the order of BenchContext's members. Nearly all are strings, so two in the
  // wrong order would still compile and send a benchmark to the wrong program or folder.
  BenchContext context{MIVO_RG_BINARY,   MIVO_MKDB_BINARY, MIVO_SELECT_BINARY, MIVO_REPORT_BINARY,
                       MIVO_CURSES_REPLAY_BINARY, data + "/demo", data + "/large", data,
                       {find_on_path("sqlite3"), find_on_path("recsel"), find_on_path("recfmt"),
                        find_on_path("csv2rec")}};
  ::mkdir(data.c_str(), 0755);
  ::mkdir(context.demo_folder.c_str(), 0755);
  ::mkdir(context.large_folder.c_str(), 0755);
  try {
    write_demo(context.demo_folder);
    write_largest(context.large_folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mivo_bench: %s\n", e.what());
    return 1;
  }
  register_report_benchmarks(context);
  register_document_benchmarks(context);
  register_select_benchmarks(context);
  register_terminal_benchmarks(context);
  register_peer_benchmarks(context);

  // Has to outlive the making of the tables, because find returns pointers into the runs it keeps.
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  Table figures = all_tables(reporter, context);
  // The tables are written before the errors are looked at, so a session with a failed benchmark
  // still leaves its other figures.
  if (!table_file.empty()) {
    std::ofstream out(table_file, std::ios::trunc);
    out << figures.text;
    // A file that could not be opened is noticed here as well, since the stream is then already in
    // a failed state.
    if (!out) {
      std::fprintf(stderr, "mivo_bench: cannot write %s\n", table_file.c_str());
      return 1;
    }
  } else {
    std::fputs(figures.text.c_str(), stdout);
  }
  // 1: a benchmark failed (a check among them: tools that chose different
  // records); 2: a figure misses its target.
  if (!reporter.errors().empty()) {
    for (const std::string& error : reporter.errors()) std::fprintf(stderr, "mivo_bench: failed: %s\n", error.c_str());
    return 1;
  }
  return figures.all_met ? 0 : 2;
}
