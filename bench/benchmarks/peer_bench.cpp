// The package's tools and the tools a user might pick instead, side by side on the same CSV file.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmarks/peer_jobs.h"
#include "data/customer_data.h"
#include "data/database_copy.h"
#include "data/demo_files.h"
#include "harness/bench_context.h"
#include "harness/processes.h"
#include "harness/report_world.h"
#include "harness/timing.h"
#include "support/fixtures.h"

namespace mivo::bench {
namespace {

// recsel takes seconds where the others take milliseconds; 7 rounds after
// the warming one keep the whole comparison within a few minutes.
constexpr int ROUNDS = 7;
// The report's records: as many as the tag file can tag.
constexpr int CHOSEN = 511;

// Every tool's input, made once from the same CSV file and not timed.
struct PeerData {
  explicit PeerData(const BenchContext& context)
      : tools(context.peers),
        mkdb(context.mkdb_binary),
        select(context.select_binary),
        report(context.report_binary),
        folder(context.data_folder + "/peers") {}

  // Writes the CSV file and makes each tool's own input from it: the
  // database and its sheets file, the SQLite database, the .rec file.
  void prepare() {
    if (prepared) return;
    std::filesystem::create_directories(folder);
    write_customer_csv(csv, CUSTOMER_ROWS);
    run_timed({{mkdb, csv, base}}, file("prepare-mkdb.out"));
    const ReportSheet& sheet = customer_sheet();
    write_bytes(base + ".rs", sheet_block_text("*default*", sheet.settings(), sheet.fields));
    write_bytes(config, "rg-add-cr = 1\n");
    if (tools.has_sqlite()) {
      std::filesystem::remove(sqlite_db);
      run_timed({{tools.sqlite3, "-csv", sqlite_db, ".import " + csv + " t"}}, file("prepare-sqlite.out"));
    }
    if (tools.has_recutils()) {
      const std::string plain = file("customers-plain.rec");
      run_timed({{tools.csv2rec, csv}}, plain);
      write_bytes(rec, rec_descriptor() + test::read_file(plain));
    }
    for (const std::string& path : {csv, base + ".db", base + ".x", base + ".tg", sqlite_db, rec}) settle(path);
    prepared = true;
  }

  std::string file(const std::string& name) const { return folder + "/" + name; }

  PeerTools tools;
  std::string mkdb;
  std::string select;
  std::string report;
  std::string folder;
  std::string csv = file("customers.csv");
  std::string base = file("customers");  // the package's database
  std::string config = file("mivo.cfg");
  std::string sqlite_db = file("customers.sqlite");
  std::string rec = file("customers.rec");
  bool prepared = false;
};

// One tool's run in a comparison: the files it writes, removed before it
// runs unless it replaces them itself, and synced to the disk before
// anyone's next run, so that no run waits for another's writing back.
struct Contender {
  std::string counter;  // the counter its median goes to
  std::vector<std::string> outputs;
  bool remove_outputs = true;
  std::function<void()> before;  // more untimed preparation
  std::function<double()> run;
};

// Times the contenders in turn, round after round; their medians become
// the counters.
void contest(benchmark::State& state, const std::vector<Contender>& contenders) {
  std::vector<std::string> everyone;
  for (const Contender& c : contenders) everyone.insert(everyone.end(), c.outputs.begin(), c.outputs.end());
  std::vector<TimedWork> work;
  for (const Contender& c : contenders) {
    work.push_back({[&c, everyone] {
                      for (const std::string& path : everyone) settle(path);
                      if (c.remove_outputs) {
                        for (const std::string& path : c.outputs) std::filesystem::remove(path);
                      }
                      if (c.before) c.before();
                    },
                    c.run});
  }
  std::vector<double> ms = medians_in_turn(work, ROUNDS);
  for (std::size_t i = 0; i < contenders.size(); ++i) state.counters[contenders[i].counter] = ms[i];
  state.SetIterationTime(ms.front() / 1000);
}

// Runs the benchmark's body, turning a failure into the benchmark's error.
template <typename Body>
void guarded(benchmark::State& state, PeerData& data, Body&& body) {
  for (auto _ : state) {
    try {
      data.prepare();
      body();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }
}

void import_csv(benchmark::State& state, PeerData& data) {
  guarded(state, data, [&] {
    const std::string base = data.file("import");
    std::vector<Contender> contenders{
        {"mivo_ms", {base + ".db", base + ".x", base + ".tg"}, true, {}, [&] {
           return run_timed({{data.mkdb, data.csv, base}}, data.file("import-mkdb.out"));
         }}};
    if (data.tools.has_sqlite()) {
      const std::string db = data.file("import.sqlite");
      contenders.push_back({"sqlite3_ms", {db}, true, {}, [&data, db] {
                              return run_timed({{data.tools.sqlite3, "-csv", db, ".import " + data.csv + " t"}},
                                               data.file("import-sqlite.out"));
                            }});
    }
    if (data.tools.has_recutils()) {
      const std::string rec = data.file("import.rec");
      contenders.push_back({"recutils_ms", {rec}, true, {}, [&data, rec] {
                              return run_timed({{data.tools.csv2rec, data.csv}}, rec);
                            }});
    }
    contest(state, contenders);
    state.counters["csv_bytes"] = static_cast<double>(std::filesystem::file_size(data.csv));
  });
}

// The first field of each CSV row after the header: the record ids.
std::vector<std::string> csv_ids(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t at = text.find('\n');
  while (at != std::string::npos && at + 1 < text.size()) {
    std::size_t comma = text.find(',', at + 1);
    ids.push_back(text.substr(at + 1, comma - at - 1));
    at = text.find('\n', at + 1);
  }
  return ids;
}

// The ids of a .rec text's records, in order.
std::vector<std::string> rec_ids(const std::string& text) {
  std::vector<std::string> ids;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, 4, "id: ") == 0) ids.push_back(text.substr(at + 4, end - at - 4));
    at = end + 1;
  }
  return ids;
}

// The record numbers of the first n index entries: bytes 30 and 31 of each.
std::vector<std::string> index_ids(const std::string& index, std::size_t n) {
  std::vector<std::string> ids;
  for (std::size_t p = 0; p < n && p * 32 + 32 <= index.size(); ++p) {
    auto low = static_cast<unsigned char>(index[p * 32 + 30]);
    auto high = static_cast<unsigned char>(index[p * 32 + 31]);
    ids.push_back(std::to_string(low | high << 8));
  }
  return ids;
}

void select_and_sort(benchmark::State& state, PeerData& data) {
  guarded(state, data, [&] {
    DatabaseCopy copy(data.base, data.file("select/customers"));
    std::vector<std::string> args{data.select};
    args.insert(args.end(), MIVO_SELECT_ARGS.begin(), MIVO_SELECT_ARGS.end());
    std::vector<std::string> print_args = args;
    args.push_back(copy.base());
    print_args.push_back("--print");
    print_args.push_back(data.base);
    const std::string summary = data.file("select-mivo.out");
    const std::string mivo_csv = data.file("select-mivo.csv");
    const std::string sqlite_csv = data.file("select-sqlite.csv");
    const std::string rec = data.file("select.rec");
    std::vector<Contender> contenders{
        {"mivo_ms", {copy.base() + ".x", copy.base() + ".tg"}, false, [&copy] { copy.restore(); },
         [&] { return run_timed({args}, summary); }},
        {"mivo_print_ms", {mivo_csv}, true, {}, [&] { return run_timed({print_args}, mivo_csv); }}};
    if (data.tools.has_sqlite()) {
      contenders.push_back({"sqlite3_ms", {sqlite_csv}, true, {}, [&] {
                              return run_timed({{data.tools.sqlite3, "-csv", "-header", data.sqlite_db,
                                                 sqlite_select_query()}},
                                               sqlite_csv);
                            }});
    }
    if (data.tools.has_recutils()) {
      std::vector<std::string> recsel{data.tools.recsel};
      for (const std::string& a : recsel_select_args()) recsel.push_back(a);
      recsel.push_back(data.rec);
      contenders.push_back(
          {"recutils_ms", {rec}, true, {}, [&data, recsel, rec] { return run_timed({recsel}, rec); }});
    }
    contest(state, contenders);

    // Every tool must have chosen the same records in the same order.
    const std::string said = test::read_file(summary);
    std::size_t colon = said.rfind(": ", said.find(" of "));
    const std::size_t chosen = std::stoul(said.substr(colon + 2));
    const std::vector<std::string> want = csv_ids(test::read_file(mivo_csv));
    if (want.size() != chosen || index_ids(test::read_file(copy.base() + ".x"), chosen) != want) {
      throw std::runtime_error("mivo_select's new index and its --print chose different records");
    }
    if (data.tools.has_sqlite() && csv_ids(test::read_file(sqlite_csv)) != want) {
      throw std::runtime_error("sqlite3 chose other records, or ordered them otherwise, than mivo_select");
    }
    if (data.tools.has_recutils() && rec_ids(test::read_file(rec)) != want) {
      throw std::runtime_error("recsel chose other records, or ordered them otherwise, than mivo_select");
    }
    state.counters["selected"] = static_cast<double>(chosen);
  });
}

// Line and column of the first difference from the wanted text; 0 when the same.
void note_difference(benchmark::State& state, const std::string& who, const std::string& want,
                     const std::string& got_path) {
  TextPlace where = first_difference(want, test::read_file(got_path));
  state.counters[who + "_differs_line"] = static_cast<double>(where.line);
  state.counters[who + "_differs_column"] = static_cast<double>(where.column);
}

void report(benchmark::State& state, PeerData& data) {
  guarded(state, data, [&] {
    // The text every report should be: the program's own generator's.
    const ReportSheet& sheet = customer_sheet();
    ReportWorld world(data.base, sheet.settings(), sheet.fields);
    if (world.generate(data.base) != ReportResult::complete) throw std::runtime_error("the report did not complete");
    const std::string want = test::read_file(data.base + ".rpt");

    const std::string ours = data.file("report-mivo.rpt");
    const std::string ours_out = data.file("report-mivo-stdout.rpt");
    const std::string sqlite_out = data.file("report-sqlite.rpt");
    const std::string recutils_out = data.file("report-recutils.txt");
    const std::string tmpl = data.file("report.tmpl");
    write_bytes(tmpl, recfmt_template(sheet));
    // The generator in-process, for reference: what the command costs
    // beyond it is its start and the reading of its files.
    std::vector<Contender> contenders{{"in_process_ms", {data.base + ".rpt"}, false, {}, [&] {
                                         return ms_of([&] { world.generate(data.base); });
                                       }}};
    if (!data.report.empty()) {
      // Its own job, the report file written beside its name, synced and
      // renamed into place; and the text on standard output, into a file
      // opened for it as the peers' is.
      contenders.push_back({"mivo_ms", {ours}, true, {}, [&] {
                              return run_timed({{data.report, "--output", ours, data.base, data.config}},
                                               data.file("report-mivo.out"));
                            }});
      contenders.push_back({"mivo_stdout_ms", {ours_out}, true, {}, [&] {
                              return run_timed({{data.report, "--output", "-", data.base, data.config}}, ours_out);
                            }});
    }
    if (data.tools.has_sqlite()) {
      contenders.push_back({"sqlite3_ms", {sqlite_out}, true, {}, [&] {
                              return run_timed({{data.tools.sqlite3, data.sqlite_db, ".separator '' ''",
                                                 sqlite_report_query(sheet, CHOSEN)}},
                                               sqlite_out);
                            }});
    }
    if (data.tools.has_recutils()) {
      contenders.push_back(
          {"recutils_ms", {recutils_out}, true, {}, [&] {
             return run_timed({{data.tools.recsel, "-n", "0-" + std::to_string(CHOSEN - 1), data.rec},
                               {data.tools.recfmt, "-f", tmpl}},
                              recutils_out);
           }});
    }
    contest(state, contenders);
    if (!data.report.empty()) {
      note_difference(state, "mivo", want, ours);
      note_difference(state, "mivo_stdout", want, ours_out);
    }
    if (data.tools.has_sqlite()) note_difference(state, "sqlite3", want, sqlite_out);
    if (data.tools.has_recutils()) note_difference(state, "recutils", want, recutils_out);
    state.counters["report_bytes"] = static_cast<double>(want.size());
  });
}

}  // namespace

void register_peer_benchmarks(const BenchContext& context) {
  auto data = std::make_shared<PeerData>(context);
  benchmark::RegisterBenchmark("peers/import", [data](benchmark::State& s) { import_csv(s, *data); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("peers/select", [data](benchmark::State& s) { select_and_sort(s, *data); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("peers/report", [data](benchmark::State& s) { report(s, *data); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace mivo::bench
