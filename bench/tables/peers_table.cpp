// The tables of the package's tools against their peers: each job's worst ratios, and every query's times and ratios.
#include <algorithm>
#include <string>
#include <vector>

#include "benchmarks/peer_jobs.h"
#include "data/customer_data.h"
#include "tables/budgets.h"
#include "tables/tables.h"

namespace mivo::bench {
namespace {

// One job the package's tool and each peer do, and the counters of its runs.
struct Job {
  std::string what;   // in the table of worst ratios
  std::string name;   // in the table of every query
  std::string bench;  // the benchmark; per query and order, the prefix of their names
  // True runs the job once for each peer case, adding the case's key to the prefix; false gives a
  // single row without a query.
  bool per_case;
  bool needs_report;  // mivo_report's: skipped when it is not built
  std::string ours;   // the counter of the package's tool, and what the table calls it
  std::string ours_how;
  std::string shell;  // the SQLite shell's counter and its form
  std::string shell_how;
  std::string recutils_how;  // recutils' counter is "recutils_ms"
  // Points at one of the budget constants, which live as long as the program.
  const Budget* target;      // against the shell
};

// Built once and shared by later calls. Several jobs read different counters of the same
// benchmark: the three selection jobs all use peers/select/, so one benchmark that did not run
// shows up in several jobs.
const std::vector<Job>& jobs() {
  static const std::vector<Job> all{
      {"Import: the CSV file into each tool's own files", "Import", "peers/import", false, false, "mivo_ms",
       "mivo_mkdb", "sqlite3_ms", "`.import` into the typed table", "csv2rec", &IMPORT_AGAINST_SHELL},
      {"Select and sort, the new index and tag file, against the shell keeping the selection in a table",
       "Select, index and tags / table", "peers/select/", true, false, "mivo_ms", "mivo_select", "sqlite3_table_ms",
       "`CREATE TABLE chosen AS SELECT id …`", "recsel to a file", &SELECT_AGAINST_SHELL},
      {"Select and sort, the new index and tag file, against the shell's query into a CSV file",
       "Select, index and tags / file", "peers/select/", true, false, "mivo_ms", "mivo_select", "sqlite3_ms",
       "`SELECT * …` into a file", "recsel to a file", &SELECT_AGAINST_SHELL},
      {"Select and sort, the records into a CSV file", "Select --print", "peers/select/", true, false, "mivo_print_ms",
       "mivo_select --print", "sqlite3_ms", "`SELECT * …` into a file", "recsel to a file", &PRINT_AGAINST_SHELL},
      {"Report of the chosen records (the first 511), into its own report file, synced and renamed into place",
       "Report file", "peers/report/", true, true, "mivo_ms", "mivo_report", "sqlite3_ms",
       "`printf()` query into a file", "recsel -n, recfmt into a file", &REPORT_FILE_AGAINST_SHELL},
      {"Report of the chosen records (the first 511), into a file as the peers write theirs", "Report --output -",
       "peers/report/", true, true, "mivo_stdout_ms", "mivo_report --output -", "sqlite3_ms",
       "`printf()` query into a file", "recsel -n, recfmt into a file", &REPORT_STDOUT_AGAINST_SHELL},
      {"Report of every record (65,535), into its own report file, synced and renamed into place",
       "Report of every record, file", "peers/report-all", false, true, "mivo_ms", "mivo_report", "sqlite3_ms",
       "`printf()` query over every row into a file", "recsel -n, recfmt into a file", &REPORT_ALL_AGAINST_SHELL},
      {"Report of every record (65,535), into a file as the peers write theirs", "Report of every record, --output -",
       "peers/report-all", false, true, "mivo_stdout_ms", "mivo_report --output -", "sqlite3_ms",
       "`printf()` query over every row into a file", "recsel -n, recfmt into a file", &REPORT_ALL_AGAINST_SHELL},
  };
  return all;
}

// The worst ratio against one peer, and where it was.
struct Worst {
  // Below any real ratio, so the first one taken replaces it; a value still negative means that
  // nothing was measured.
  double ratio = -1;
  std::string job;
  std::string where;     // the query and order; empty for the import
  std::string target;    // the job's
  bool complete = true;  // every query measured

  // Keeps the largest ratio, and the first of equal ones. Only the ratios are compared, not their
  // distance from the targets: 1.1 against a limit of 1.2 replaces 0.65 against a limit of 0.6.
  // That is why the target is stored along with the ratio.
  void take(double r, const std::string& in_job, const std::string& at, const Budget& budget) {
    if (r > ratio) {
      ratio = r;
      job = in_job;
      where = at;
      target = budget.label();
    }
  }
  // "1.37, in the job; its query (target worst ratio ≤ 1.2)"
  std::string headline() const {
    return "**" + fixed(ratio, 2) + "**, " + job + (where.empty() ? "" : "; " + where) + " (target " + target + ")";
  }
};

// The budget sees the exact ratio, the text the rounded one: 0.704 against a limit of 0.7 is
// printed as 0.70 but in bold.
std::string ratio_text(double ratio, const Budget& budget) {
  return budget.met(ratio) ? fixed(ratio, 2) : "**" + fixed(ratio, 2) + "**";
}

std::string case_label(const PeerCase& c) { return c.query.label + ", sorted by " + c.sort.label; }

std::string install_hint(const std::string& package) {
  return "not installed (as root: `apt-get install " + package + "`)";
}

}  // namespace

// Fills two tables in one pass: a row for each job and case in the detail, and a row for each job
// with its worst ratios in the summary. A tool that is not installed leaves its columns unjudged,
// while a benchmark that did not run counts as a miss.
Table peers_table(const KeepingReporter& r, const BenchContext& context) {
  const bool has_sqlite = context.peers.has_sqlite();
  const bool has_recutils = context.peers.has_recutils();
  const bool has_report = !context.report_binary.empty();

  TableText detail({"Job", "Query", "Sorted by", "Records", "mivo", "SQLite shell 3", "Ratio", "recutils", "Ratio",
                    "Within the targets"});
  TableText summary(
      {"Job", "Worst ratio to the SQLite shell", "Target", "Met", "Worst ratio to recutils", "Target", "Met"});
  // These two run across all jobs and feed the headline; the pair inside the loop starts afresh
  // for each job and feeds its summary row.
  Worst worst_shell;
  Worst worst_recutils;
  std::vector<std::string> missing;

  for (const Job& job : jobs()) {
    Worst shell;
    Worst recutils;
    // The single null pointer stands for a job without cases, so that the loop below still runs
    // once for it.
    std::vector<const PeerCase*> cases{nullptr};
    if (job.per_case) {
      cases.clear();
      // Keeps pointers to the cases beyond this loop, so peer_cases() has to hand out a lasting
      // container and not a temporary.
      for (const PeerCase& c : peer_cases()) cases.push_back(&c);
    }
    for (const PeerCase* c : cases) {
      const std::string bench = c != nullptr ? job.bench + c->key() : job.bench;
      // Each path below must bring this to nine cells, the tenth column being the verdict: three
      // here, one for the records, one for our time and two for each peer.
      std::vector<std::string> cells{job.name, c != nullptr ? c->query.label : "—", c != nullptr ? c->sort.label : "—"};
      if (r.find(bench) == nullptr) {
        cells.insert(cells.end(), {"", "did not run", "", "", "", ""});
        detail.row(cells, "**no**", false);
        // An incomplete job cannot be met, however good its other cases are.
        shell.complete = recutils.complete = false;
        // Jobs that share a benchmark would otherwise list its name more than once.
        if (std::find(missing.begin(), missing.end(), bench) == missing.end()) missing.push_back(bench);
        continue;
      }
      // The order of these branches matters: jobs without a case come first, then an empty
      // selection, which shows no size, and only then the two kinds of case with records.
      if (c == nullptr && job.needs_report) {
        cells.push_back(counted(r.counter(bench, "reported")) + " of " + counted(r.counter(bench, "chosen")) +
                        " records, " + fixed(r.counter(bench, "report_bytes") / 1e6, 1) + " MB");
      } else if (c == nullptr) {
        cells.push_back(counted(CUSTOMER_ROWS) + " rows, " + fixed(r.counter(bench, "csv_bytes") / 1e6, 1) + " MB");
      } else if (r.counter(bench, "chosen") == 0) {
        cells.push_back("none chosen");
      } else if (job.needs_report) {
        cells.push_back(counted(r.counter(bench, "reported")) + " of " + counted(r.counter(bench, "chosen")) +
                        " chosen, " + fixed(r.counter(bench, "report_bytes") / 1e3, 1) + " kB");
      } else {
        cells.push_back(counted(r.counter(bench, "chosen")) + " chosen");
      }
      const std::string at = c != nullptr ? case_label(*c) : "";
      // Without the report tool there is no time to compare, so the row passes unjudged. This
      // comes before any ratio is taken, which keeps such jobs out of the headline.
      if (job.needs_report && !has_report) {
        cells.insert(cells.end(), {"skipped: mivo_report not built", "", "", "", ""});
        detail.row(cells, "not judged: ours did not run", true);
        shell.complete = recutils.complete = false;
        continue;
      }
      const double ours = r.counter(bench, job.ours);
      std::string ours_text = job.ours_how + " " + fixed(ours, 1) + " ms";
      if (job.needs_report) {
        ours_text += " (the generator in-process: " + fixed(r.counter(bench, "in_process_ms"), 1) + " ms)";
      }
      cells.push_back(ours_text);
      bool met = true;
      if (has_sqlite) {
        const double ms = r.counter(bench, job.shell);
        // Below 1 means that ours is faster: 30 ms against the shell's 60 ms gives 0.50.
        const double ratio = ours / ms;
        cells.push_back(job.shell_how + " " + fixed(ms, 1) + " ms");
        cells.push_back(ratio_text(ratio, *job.target));
        shell.take(ratio, job.what, at, *job.target);
        worst_shell.take(ratio, job.what, at, *job.target);
        met = met && job.target->met(ratio);
      } else {
        cells.insert(cells.end(), {install_hint("sqlite3"), ""});
        // A missing peer leaves met as it is, so the row is judged on the other peer alone.
        shell.complete = false;
      }
      if (has_recutils) {
        const double ms = r.counter(bench, "recutils_ms");
        const double ratio = ours / ms;
        cells.push_back(job.recutils_how + " " + fixed(ms, 1) + " ms");
        cells.push_back(ratio_text(ratio, AGAINST_RECUTILS));
        recutils.take(ratio, job.what, at, AGAINST_RECUTILS);
        worst_recutils.take(ratio, job.what, at, AGAINST_RECUTILS);
        met = met && AGAINST_RECUTILS.met(ratio);
      } else {
        cells.insert(cells.end(), {install_hint("recutils"), ""});
        recutils.complete = false;
      }
      detail.row(cells, met);
    }

    // The job's worst ratio against each peer; a job not measured on every
    // query is not judged met.
    auto verdict = [](const Worst& w, const Budget& budget, bool installed, std::string& text) {
      // Asked first, because without the peer there are no ratios either and the job would be
      // reported as a miss.
      if (!installed) {
        text = "not installed";
        return true;
      }
      if (w.ratio < 0) {
        text = "not measured";
        return false;
      }
      text = fixed(w.ratio, 2) + (w.where.empty() ? "" : ": " + w.where) + (w.complete ? "" : "; not every query ran");
      // Both conditions count: a worst ratio of 0.65 under a limit of 0.7 is still not met if one
      // of the queries did not run.
      return budget.met(w.ratio) && w.complete;
    };
    std::string shell_text;
    std::string recutils_text;
    const bool ours_ran = !job.needs_report || has_report;
    bool shell_met = verdict(shell, *job.target, has_sqlite, shell_text);
    bool recutils_met = verdict(recutils, AGAINST_RECUTILS, has_recutils, recutils_text);
    // Overrides the verdicts, which for a skipped job would say "not measured" and fail it when
    // the peers are installed.
    if (!ours_ran) {
      shell_text = recutils_text = "skipped: mivo_report not built";
      shell_met = recutils_met = true;
    }
    // The shell's verdict is an ordinary cell, as this table has two columns for it; the last
    // argument combines both peers for the table's overall result.
    summary.row({job.what, shell_text, job.target->label(), shell_met ? "yes" : "**no**", recutils_text,
                 AGAINST_RECUTILS.label()},
                recutils_met ? "yes" : "**no**", shell_met && recutils_met);
  }

  // The headline is the worst ratio of all, against each peer.
  std::string headline;
  // A peer without a single ratio, because it is not installed or nothing ran, is left out of the
  // headline.
  if (worst_shell.ratio >= 0) headline += "Worst ratio to the SQLite shell: " + worst_shell.headline() + ".";
  if (worst_recutils.ratio >= 0) {
    headline +=
        std::string(headline.empty() ? "" : " ") + "Worst ratio to recutils: " + worst_recutils.headline() + ".";
  }
  if (!headline.empty()) headline += "\n\n";
  if (!missing.empty()) {
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    detail.note("Did not run: " + names + "; see the benchmark program's messages.");
    detail.missed();
  }
  // Both tables are finished before they are joined, since the result needs the text and the
  // verdict of each; one miss in either makes the whole a miss.
  Table s = summary.done();
  Table d = detail.done();
  return {headline + s.text + "\nEvery query (ratios are ours / the peer's; in bold where they miss the target):\n\n" +
              d.text,
          s.all_met && d.all_met};
}

}  // namespace mivo::bench
