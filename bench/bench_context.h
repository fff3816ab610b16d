// What every benchmark is handed: where the program is and where its files go.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace mivo::bench {

struct BenchContext {
  std::string binary;       // build/mivo_rg
  std::string demo_folder;  // write_demo's files
  std::string large_folder; // write_largest's files
};

// Registers the report benchmarks (report generation and the reading floor).
void register_report_benchmarks(const BenchContext& context);
// Registers the mivo_select benchmark (choosing and sorting against the reading floor).
void register_select_benchmarks(const BenchContext& context);
// Registers the benchmarks that run the program in a pseudo-terminal.
void register_terminal_benchmarks(const BenchContext& context);

}  // namespace mivo::bench
