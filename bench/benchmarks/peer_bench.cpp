// The package's tools and the tools a user might pick instead, side by side on the same CSV file and the same
// queries.
#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "platform/files.h"
#include "support/fixtures.h"

namespace mivo::bench {
namespace {

// Rounds after the one that warms the caches: enough for steady medians of
// runs of a few milliseconds on a machine that other work shares.
constexpr int ROUNDS = 21;
// recsel over the whole .rec file takes seconds where the others take
// milliseconds: it runs in the first 7 rounds only, which keeps the
// selections within a few minutes.
constexpr int SLOW_ROUNDS = 7;
// The report's records: as many as the tag file can tag.
constexpr int TAGGED = 511;

// Every tool's input, made once from the same CSV file and not timed.
struct PeerData {
  explicit PeerData(const BenchContext& context)
      : tools(context.peers),
        mkdb(context.mkdb_binary),
        select(context.select_binary),
        report(context.report_binary),
        folder(context.data_folder + "/peers") {}

  // Writes the CSV file and makes each tool's own input from it: the
  // database and its sheets file, the SQLite database with its typed table,
  // the typed .rec file.
  void prepare() {
    if (prepared) return;
    std::filesystem::create_directories(folder);
    write_customer_csv(csv, CUSTOMER_ROWS);
    run_timed({{mkdb, csv, base}}, file("prepare-mkdb.out"));
    write_bytes(base + ".rs", sheets_text());
    write_bytes(config, "rg-add-cr = 1\n");
    if (tools.has_sqlite()) {
      std::filesystem::remove(sqlite_db);
      run_timed({sqlite_import(sqlite_db)}, file("prepare-sqlite.out"));
    }
    if (tools.has_recutils()) {
      const std::string plain = file("customers-plain.rec");
      run_timed({{tools.csv2rec, csv}}, plain);
      write_bytes(rec, rec_descriptor() + test::read_file(plain));
    }
    for (const std::string& path : {csv, base + ".db", base + ".x", base + ".tg", sqlite_db, rec}) settle(path);
    prepared = true;
  }

  // The shell's import into a table with declared column types.
  Command sqlite_import(const std::string& db) const {
    return {tools.sqlite3, db, sqlite_table_definition(), ".import --csv --skip 1 " + csv + " t"};
  }
  static std::string sheets_text() {
    const ReportSheet& sheet = customer_sheet();
    return sheet_block_text("*default*", sheet.settings(), sheet.fields);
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
  int most_rounds = 0;  // 0: every round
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
                    c.run, c.most_rounds});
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

// The import's floor: the three files' bytes that mivo_mkdb writes, held in
// memory beforehand, each written once to a new file, synced, renamed into
// place, and the folder synced, as the package writes every file.
double write_files_once(const std::vector<std::pair<std::string, std::string>>& files_and_bytes) {
  PosixFiles files;
  return ms_of([&] {
    for (const auto& [path, bytes] : files_and_bytes) {
      const std::string written = path + "+";
      std::unique_ptr<File> file = files.create_new(written).value_or(nullptr);
      if (!file || !file->write(bytes.data(), bytes.size()) || !file->sync() || !file->close() ||
          !files.rename(written, path)) {
        throw std::runtime_error("cannot write " + written);
      }
    }
    if (!files.sync_folder(files_and_bytes.front().first)) throw std::runtime_error("cannot sync the folder");
  });
}

void import_csv(benchmark::State& state, PeerData& data) {
  guarded(state, data, [&] {
    const std::string base = data.file("import");
    const std::string floor_base = data.file("import-floor");
    std::vector<std::pair<std::string, std::string>> floor_files;
    for (const char* extension : {".db", ".x", ".tg"}) {
      floor_files.emplace_back(floor_base + extension, test::read_file(data.base + extension));
    }
    std::vector<Contender> contenders{
        {"mivo_ms", {base + ".db", base + ".x", base + ".tg"}, true, {}, [&] {
           return run_timed({{data.mkdb, data.csv, base}}, data.file("import-mkdb.out"));
         }},
        {"floor_ms",
         {floor_base + ".db", floor_base + ".x", floor_base + ".tg"},
         true,
         {},
         [&] { return write_files_once(floor_files); }}};
    if (data.tools.has_sqlite()) {
      const std::string db = data.file("import.sqlite");
      contenders.push_back({"sqlite3_ms", {db}, true, {}, [&data, db] {
                              return run_timed({data.sqlite_import(db)}, data.file("import-sqlite.out"));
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

// The first field of each CSV row, the record ids; the header row, when
// the text has one, left out.
std::vector<std::string> csv_ids(const std::string& text, bool header) {
  std::vector<std::string> ids;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (header) header = false;
    else ids.push_back(text.substr(at, std::min(text.find(',', at), end) - at));
    at = end + 1;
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

// What mivo_select's summary line says: "S of R records selected, T tagged".
struct Summary {
  std::size_t chosen = 0;
  std::size_t tagged = 0;
};
Summary read_summary(const std::string& path) {
  const std::string said = test::read_file(path);
  const std::size_t of = said.find(" of ");
  const std::size_t colon = said.rfind(": ", of);
  const std::size_t comma = said.find(", ", of);
  if (of == std::string::npos || colon == std::string::npos || comma == std::string::npos) {
    throw std::runtime_error("mivo_select said no summary: " + said);
  }
  return {std::stoul(said.substr(colon + 2)), std::stoul(said.substr(comma + 2))};
}

// Throws, naming the first record where they part, unless
// `who` chose the records `want` holds, in the same order.
void same_records(const std::string& who, const std::vector<std::string>& want, const std::vector<std::string>& got) {
  if (got == want) return;
  std::size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  auto id = [at](const std::vector<std::string>& ids) { return at < ids.size() ? "id " + ids[at] : "none"; };
  throw std::runtime_error(who + " chose other records, or ordered them otherwise: " + std::to_string(got.size()) +
                           " records against " + std::to_string(want.size()) + ", the first difference at record " +
                           std::to_string(at + 1) + " (" + id(got) + " against " + id(want) + ")");
}

// Throws, naming where the texts first differ, unless `who`
// wrote the wanted report.
void same_text(const std::string& who, const std::string& want, const std::string& got_path) {
  TextPlace where = first_difference(want, test::read_file(got_path));
  if (where.line == 0) return;
  throw std::runtime_error(who + "'s report differs from the generator's from line " + std::to_string(where.line) +
                           ", column " + std::to_string(where.column) + " (" + got_path + ")");
}

// One query and order: mivo_select doing its own job (the new index and
// tag file, synced) and with --print; the SQLite shell keeping the
// selection in a table and writing the records to a file; recsel writing
// them to a file.
void select_and_sort(benchmark::State& state, PeerData& data, const PeerCase& c) {
  guarded(state, data, [&] {
    DatabaseCopy copy(data.base, data.file("select/customers"));
    std::vector<std::string> args{data.select};
    for (const std::string& a : mivo_select_args(c)) args.push_back(a);
    std::vector<std::string> print_args = args;
    args.push_back(copy.base());
    print_args.push_back("--print");
    print_args.push_back(data.base);
    const std::string summary = data.file("select-mivo.out");
    const std::string mivo_csv = data.file("select-mivo.csv");
    const std::string sqlite_csv = data.file("select-sqlite.csv");
    const std::string sqlite_kept = data.file("select-sqlite-table.out");
    const std::string rec = data.file("select.rec");
    std::vector<Contender> contenders{
        {"mivo_ms",
         {copy.base() + ".x", copy.base() + ".tg"},
         false,
         [&copy] {
           copy.restore();
           settle(copy.base() + ".x");
           settle(copy.base() + ".tg");
         },
         [&] { return run_timed({args}, summary); }},
        {"mivo_print_ms", {mivo_csv}, true, {}, [&] { return run_timed({print_args}, mivo_csv); }}};
    if (data.tools.has_sqlite()) {
      // The table of the round before is dropped, untimed: the timed run
      // makes it anew, in its own transaction, whose commit syncs.
      contenders.push_back(
          {"sqlite3_table_ms",
           {data.sqlite_db},
           false,
           [&] {
             run_timed({{data.tools.sqlite3, data.sqlite_db, "DROP TABLE IF EXISTS chosen;"}}, sqlite_kept);
           },
           [&] {
             return run_timed({{data.tools.sqlite3, data.sqlite_db, sqlite_keep_query(c)}}, sqlite_kept);
           }});
      contenders.push_back({"sqlite3_ms", {sqlite_csv}, true, {}, [&] {
                              return run_timed(
                                  {{data.tools.sqlite3, "-csv", "-header", data.sqlite_db, sqlite_select_query(c)}},
                                  sqlite_csv);
                            }});
    }
    if (data.tools.has_recutils()) {
      std::vector<std::string> recsel{data.tools.recsel};
      for (const std::string& a : recsel_select_args(c)) recsel.push_back(a);
      recsel.push_back(data.rec);
      contenders.push_back(
          {"recutils_ms", {rec}, true, {}, [recsel, rec] { return run_timed({recsel}, rec); }, SLOW_ROUNDS});
    }
    contest(state, contenders);

    // Every tool must have chosen the same records in the same order.
    const Summary said = read_summary(summary);
    const std::vector<std::string> want = csv_ids(test::read_file(mivo_csv), true);
    same_records("mivo_select's new index (against its --print)", want,
                 index_ids(test::read_file(copy.base() + ".x"), said.chosen));
    if (want.size() != said.chosen) {
      throw std::runtime_error("mivo_select said it chose " + std::to_string(said.chosen) + " records and printed " +
                               std::to_string(want.size()));
    }
    if (data.tools.has_sqlite()) {
      same_records("sqlite3 into a file", want, csv_ids(test::read_file(sqlite_csv), true));
      const std::string kept = data.file("select-sqlite-kept.csv");
      run_timed({{data.tools.sqlite3, "-csv", data.sqlite_db, "SELECT id FROM chosen ORDER BY rowid;"}}, kept);
      same_records("sqlite3 into a table", want, csv_ids(test::read_file(kept), false));
    }
    if (data.tools.has_recutils()) same_records("recsel", want, rec_ids(test::read_file(rec)));
    state.counters["chosen"] = static_cast<double>(said.chosen);
  });
}

// One query and order, chosen beforehand by each tool (untimed) as its
// user keeps a selection: mivo_select's index and tags, the shell's table
// `chosen`, the records recsel chose in a .rec file of their own. Then the
// report of the first 511 of them: mivo_report into its own report file
// and with --output - into a file; the shell's printf() query over the
// table; recsel -n and recfmt.
// The report of the chosen records of the query and order `c`, the first
// `most` of them tagged; without a query, of every record of the database
// as mivo_mkdb made it, all tagged in the file's order, against the shell's
// report over every row in the order of its ids.
void report(benchmark::State& state, PeerData& data, const PeerCase* c, int most) {
  guarded(state, data, [&] {
    DatabaseCopy copy(data.base, data.file("report/customers"));
    write_bytes(copy.base() + ".rs", PeerData::sheets_text());
    Summary said{static_cast<std::size_t>(CUSTOMER_ROWS), static_cast<std::size_t>(CUSTOMER_ROWS)};
    if (c != nullptr) {
      std::vector<std::string> select{data.select};
      for (const std::string& a : mivo_select_args(*c)) select.push_back(a);
      // The first `most` tagged, as the peers' reports take them.
      select.insert(select.end(), {"--limit", std::to_string(most)});
      select.push_back(copy.base());
      const std::string summary = data.file("report-select.out");
      run_timed({select}, summary);
      said = read_summary(summary);
    }

    // The text every report should be: the program's own generator's.
    const ReportSheet& sheet = customer_sheet();
    ReportWorld world(copy.base(), sheet.settings(), sheet.fields);
    if (!world.generate(copy.base())) throw std::runtime_error("the report did not complete");
    const std::string want = test::read_file(copy.base() + ".rpt");

    const std::string ours = data.file("report-mivo.rpt");
    const std::string ours_out = data.file("report-mivo-stdout.rpt");
    const std::string sqlite_out = data.file("report-sqlite.rpt");
    const std::string recutils_out = data.file("report-recutils.txt");
    const std::string chosen_rec = data.file("report-chosen.rec");
    const std::string tmpl = data.file("report.tmpl");
    write_bytes(tmpl, recfmt_template(sheet));
    if (data.tools.has_sqlite()) {
      const std::string keep = c != nullptr ? sqlite_keep_query(*c) : "CREATE TABLE chosen AS SELECT id FROM t ORDER BY id;";
      run_timed({{data.tools.sqlite3, data.sqlite_db, "DROP TABLE IF EXISTS chosen;", keep}},
                data.file("report-sqlite-table.out"));
    }
    if (data.tools.has_recutils()) {
      std::vector<std::string> recsel{data.tools.recsel};
      if (c != nullptr) {
        for (const std::string& a : recsel_select_args(*c)) recsel.push_back(a);
      }
      recsel.push_back(data.rec);
      run_timed({recsel}, chosen_rec);
      settle(chosen_rec);
    }
    // The generator in-process, for reference: what the command costs
    // beyond it is its start and the reading of its files.
    std::vector<Contender> contenders{{"in_process_ms", {copy.base() + ".rpt"}, false, {}, [&] {
                                         return ms_of([&] { world.generate(copy.base()); });
                                       }}};
    if (!data.report.empty()) {
      // Its own job, the report file written beside its name, synced and
      // renamed into place; and the text on standard output, into a file
      // opened for it as the peers' is.
      contenders.push_back({"mivo_ms", {ours}, true, {}, [&] {
                              return run_timed({{data.report, "--output", ours, copy.base(), data.config}},
                                               data.file("report-mivo.out"));
                            }});
      contenders.push_back({"mivo_stdout_ms", {ours_out}, true, {}, [&] {
                              return run_timed({{data.report, "--output", "-", copy.base(), data.config}}, ours_out);
                            }});
    }
    if (data.tools.has_sqlite()) {
      contenders.push_back({"sqlite3_ms", {sqlite_out}, true, {}, [&] {
                              return run_timed({{data.tools.sqlite3, data.sqlite_db, ".separator '' ''",
                                                 sqlite_report_query(sheet, most)}},
                                               sqlite_out);
                            }});
    }
    if (data.tools.has_recutils()) {
      contenders.push_back({"recutils_ms", {recutils_out}, true, {}, [&] {
                              return run_timed(
                                  {{data.tools.recsel, "-n", "0-" + std::to_string(most - 1), chosen_rec},
                                   {data.tools.recfmt, "-f", tmpl}},
                                  recutils_out);
                            },
                            most > TAGGED ? SLOW_ROUNDS : 0});
    }
    contest(state, contenders);

    // Every report must hold the same records in the same order; the
    // package's and the shell's, the same bytes.
    if (report_ids(sheet, want).size() != said.tagged) {
      throw std::runtime_error("the generator's report does not hold the " + std::to_string(said.tagged) +
                               " tagged records");
    }
    if (!data.report.empty()) {
      same_text("mivo_report", want, ours);
      same_text("mivo_report --output -", want, ours_out);
    }
    if (data.tools.has_sqlite()) same_text("sqlite3", want, sqlite_out);
    if (data.tools.has_recutils()) {
      same_records("recsel -n and recfmt", report_ids(sheet, want), report_ids(sheet, test::read_file(recutils_out)));
    }
    state.counters["chosen"] = static_cast<double>(said.chosen);
    state.counters["reported"] = static_cast<double>(said.tagged);
    state.counters["report_bytes"] = static_cast<double>(want.size());
  });
}

void manual_once(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

void register_peer_benchmarks(const BenchContext& context) {
  auto data = std::make_shared<PeerData>(context);
  manual_once(benchmark::RegisterBenchmark("peers/import", [data](benchmark::State& s) { import_csv(s, *data); }));
  for (const PeerCase& c : peer_cases()) {
    manual_once(benchmark::RegisterBenchmark(("peers/select/" + c.key()).c_str(),
                                             [data, &c](benchmark::State& s) { select_and_sort(s, *data, c); }));
  }
  for (const PeerCase& c : peer_cases()) {
    manual_once(benchmark::RegisterBenchmark(("peers/report/" + c.key()).c_str(),
                                             [data, &c](benchmark::State& s) { report(s, *data, &c, TAGGED); }));
  }
  manual_once(benchmark::RegisterBenchmark("peers/report-all",
                                           [data](benchmark::State& s) { report(s, *data, nullptr, CUSTOMER_ROWS); }));
}

}  // namespace mivo::bench
