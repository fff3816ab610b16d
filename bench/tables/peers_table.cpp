// The table of the package's tools against their peers: each task's times and the ratios to each peer.
#include <string>
#include <vector>

#include "data/customer_data.h"
#include "tables/budgets.h"
#include "tables/tables.h"

namespace mivo::bench {
namespace {

struct Peer {
  std::string key;      // its counters' prefix
  bool installed;
  std::string package;  // the Debian package that brings it
};

// What the table says of one peer on one task, and whether the package's
// tool was faster.
struct PeerCell {
  std::string text;
  bool measured = false;
  bool faster = true;
};

PeerCell peer_cell(const KeepingReporter& r, const std::string& bench, const Peer& peer, const std::string& how,
                   double ours_ms, const std::string& extra = "") {
  if (!peer.installed) return {"skipped: not installed (as root: `apt-get install " + peer.package + "`)"};
  double ms = r.counter(bench, peer.key + "_ms");
  PeerCell cell{how + " " + fixed(ms, 1) + " ms" + extra, true, true};
  if (ours_ms >= 0) {
    double ratio = ours_ms / ms;
    cell.text += "; ratio " + fixed(ratio, 2);
    cell.faster = PEER_RATIO.met(ratio);
  }
  return cell;
}

// Whether the report text is the package's, or where it first differs.
std::string text_check(const KeepingReporter& r, const std::string& who) {
  double line = r.counter("peers/report", who + "_differs_line");
  if (line == 0) return "; the same text";
  return "; text differs from line " + whole(line) + ", column " +
         whole(r.counter("peers/report", who + "_differs_column"));
}

void task_row(TableText& out, const std::string& task, const std::string& ours, double ours_ms,
              const std::vector<PeerCell>& peers) {
  bool any = false;
  bool faster = true;
  std::vector<std::string> cells{task, ours};
  for (const PeerCell& p : peers) {
    cells.push_back(p.text);
    any = any || p.measured;
    faster = faster && p.faster;
  }
  cells.push_back(PEER_RATIO.label());
  if (ours_ms < 0) out.row(cells, "not judged: ours did not run", true);
  else if (!any) out.row(cells, "not judged: no peer installed", true);
  else out.row(cells, faster);
}

}  // namespace

Table peers_table(const KeepingReporter& r, const BenchContext& context) {
  const Peer sqlite{"sqlite3", context.peers.has_sqlite(), "sqlite3"};
  const Peer recutils{"recutils", context.peers.has_recutils(), "recutils"};
  TableText out({"Task (the same CSV file of " + counted(CUSTOMER_ROWS) + " rows of 16 fields)", "mivo",
                 "SQLite shell 3", "recutils", "Target", "Met"});
  bool complete = true;

  const std::string import = "peers/import";
  if (r.find(import) != nullptr) {
    double ms = r.counter(import, "mivo_ms");
    const std::string size = fixed(r.counter(import, "csv_bytes") / 1e6, 1);
    task_row(out, "Import: the CSV file (" + size + " MB) into each tool's own files",
             "mivo_mkdb " + fixed(ms, 1) + " ms", ms,
             {peer_cell(r, import, sqlite, "`.import`", ms), peer_cell(r, import, recutils, "csv2rec", ms)});
  } else {
    complete = false;
  }

  const std::string select = "peers/select";
  if (r.find(select) != nullptr) {
    const std::string chosen = counted(r.counter(select, "selected"));
    const std::string job = "Select and sort: surname contains \"sen\" in any case and -1000 ≤ balance < 4000, "
                            "ordered by city and balance (" + chosen + " records chosen), ";
    double ms = r.counter(select, "mivo_ms");
    double print_ms = r.counter(select, "mivo_print_ms");
    task_row(out, job + "mivo_select writing its new index and tag file", "mivo_select " + fixed(ms, 1) + " ms", ms,
             {peer_cell(r, select, sqlite, "WHERE, ORDER BY to a CSV file", ms),
              peer_cell(r, select, recutils, "recsel -e -S to a file", ms)});
    task_row(out, job + "mivo_select --print writing the records to a CSV file",
             "mivo_select --print " + fixed(print_ms, 1) + " ms", print_ms,
             {peer_cell(r, select, sqlite, "WHERE, ORDER BY to a CSV file", print_ms),
              peer_cell(r, select, recutils, "recsel -e -S to a file", print_ms)});
  } else {
    complete = false;
  }

  const std::string report = "peers/report";
  if (r.find(report) != nullptr) {
    const std::string task = "Report: 511 chosen records through a sheet of 5 lines of filled and cut fields (" +
                             fixed(r.counter(report, "report_bytes") / 1e3, 1) + " kB), ";
    const std::string in_process = " (the generator in-process: " + fixed(r.counter(report, "in_process_ms"), 1) +
                                   " ms)";
    const bool ours_ran = !context.report_binary.empty() && r.has(report, "mivo_ms");
    for (const auto& [key, how] : std::vector<std::pair<std::string, std::string>>{
             {"mivo", "mivo_report writing its report file"},
             {"mivo_stdout", "mivo_report --output - writing the text to a file"}}) {
      double ms = ours_ran ? r.counter(report, key + "_ms") : -1;
      std::string ours = "skipped: mivo_report not built" + in_process;
      if (ours_ran) {
        ours = "mivo_report " + fixed(ms, 1) + " ms" + text_check(r, key) + in_process;
        if (r.counter(report, key + "_differs_line") != 0) out.missed();
      }
      task_row(out, task + how, ours, ms,
               {peer_cell(r, report, sqlite, "printf() query", ms, text_check(r, "sqlite3")),
                peer_cell(r, report, recutils, "recsel -n, recfmt", ms, text_check(r, "recutils"))});
    }
  } else {
    complete = false;
  }

  if (!complete) {
    out.note("Some comparisons did not run; their rows are missing.");
    out.missed();
  }
  return out.done();
}

}  // namespace mivo::bench
