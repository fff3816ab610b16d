// What every benchmark is handed: where the programs are and where their files go.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace mivo::bench {

// The tools a user might pick instead, found on PATH; empty when missing.
struct PeerTools {
  std::string sqlite3;
  std::string recsel;
  std::string recfmt;
  std::string csv2rec;

  bool has_sqlite() const { return !sqlite3.empty(); }
  bool has_recutils() const { return !recsel.empty() && !recfmt.empty() && !csv2rec.empty(); }
};

struct BenchContext {
  std::string binary;         // build/mivo_rg
  std::string mkdb_binary;    // build/mivo_mkdb
  std::string select_binary;  // build/mivo_select
  std::string report_binary;  // build/mivo_report; empty when it is not built
  std::string replay_binary;  // build-bench/bench/mivo_curses_replay
  std::string demo_folder;    // write_demo's files
  std::string large_folder;   // write_largest's files
  std::string data_folder;    // where the other benchmarks make their files
  PeerTools peers;
};

// Registers the report benchmarks (report generation and the reading floor, and its growth).
void register_report_benchmarks(const BenchContext& context);
// Registers the report of a sheet as a document against the same records through a plain body sheet.
void register_document_benchmarks(const BenchContext& context);
// Registers the mivo_select benchmarks (choosing and sorting against the reading floor, and its growth).
void register_select_benchmarks(const BenchContext& context);
// Registers the benchmarks that run the program in a pseudo-terminal.
void register_terminal_benchmarks(const BenchContext& context);
// Registers the benchmarks that time the package's tools and their peers side by side.
void register_peer_benchmarks(const BenchContext& context);

}  // namespace mivo::bench
