// The table of the program's figures: reports and mivo_select against their floors, the terminal's bytes and times.
#include <string>
#include <utility>
#include <vector>

#include "tables/budgets.h"
#include "tables/tables.h"

namespace mivo::bench {
namespace {

// One row of the table.
struct Row {
  std::string figure;
  std::string measured;
  // The budget's label, or "(reference)" for a row that is shown but not judged.
  std::string target;
  // Reference rows set this to true, so they cannot make the table miss.
  bool met;
};

}  // namespace

// Collects rows benchmark by benchmark, each block reading its counters only after checking that
// the benchmark ran, and writes them out at the end. A figure shown as a ratio is judged on the
// unrounded ratio, so one printed as 2.00 can still miss a limit of 2.
Table figures_table(const KeepingReporter& r) {
  std::vector<Row> rows;
  // Cleared when a benchmark that the table counts on did not run; the rows that remain are still
  // shown, but the table is then marked as missed.
  bool complete = true;

  const std::string report = "report/against_floor";
  if (r.find(report) != nullptr) {
    double floor_ms = r.counter(report, "floor_ms");
    // Both modes are divided by the same floor, which was timed in the same rounds. With a floor
    // of 10 ms, 18 ms gives 1.80 and meets the limit of 2, while 21 ms gives 2.10 and misses it.
    for (const auto& [key, what] : std::vector<std::pair<std::string, std::string>>{
             {"follow_ms", "Report, records follow each other"}, {"per_page_ms", "Report, one record per page"}}) {
      double ms = r.counter(report, key);
      double ratio = ms / floor_ms;
      rows.push_back({what + " (511 tagged of 65,535 entries)", fixed(ms, 2) + " ms = " + fixed(ratio, 2) + " × floor",
                      REPORT_AGAINST_FLOOR.label(), REPORT_AGAINST_FLOOR.met(ratio)});
    }
    // Dividing by 1 << 20 turns bytes into MiB: 67,108,864 bytes print as 64.0.
    rows.push_back({"Floor: index and database file read once (" +
                        fixed(r.counter(report, "floor_bytes") / (1 << 20), 1) + " MiB), and a file of the report's " +
                        "size (" + fixed(r.counter(report, "report_bytes") / (1 << 20), 1) +
                        " MiB) written beside its name, synced and renamed into place",
                    fixed(floor_ms, 2) + " ms", "(reference)", true});
  } else {
    complete = false;
  }

  const std::string phones = "report/phone_list";
  if (r.find(phones) != nullptr) {
    const double ms = r.counter(phones, "report_ms");
    // This benchmark has a floor of its own, which covers different files from the floor above, so
    // the two must not be mixed.
    const double floor_ms = r.counter(phones, "floor_ms");
    rows.push_back({"Report of all 65,535 records of a database through the demo's phone list (" +
                        fixed(r.counter(phones, "report_bytes") / (1 << 20), 1) + " MiB)",
                    fixed(ms, 2) + " ms = " + fixed(ms / floor_ms, 2) + " × floor (" + fixed(floor_ms, 2) +
                        " ms: index, tag file and database file read once, " +
                        fixed(r.counter(phones, "floor_bytes") / (1 << 20), 1) +
                        " MiB, and a file of the report's size written)",
                    PHONE_LIST_AGAINST_FLOOR.label(), PHONE_LIST_AGAINST_FLOOR.met(ms / floor_ms)});
  } else {
    complete = false;
  }

  const std::string document = "report/document_against_plain";
  if (r.find(document) != nullptr) {
    // The reference here is another report, not a floor: the same body through a plain sheet. With
    // 10 ms for the plain one, the document may take up to 13 ms.
    double plain = r.counter(document, "plain_ms");
    double ms = r.counter(document, "document_ms");
    rows.push_back({"Report as a document: report, page and group headers and footers (a group for each of the 511 "
                    "records), formats, counts, totals, running numbers, \"Page n of N\" (" +
                        fixed(r.counter(document, "document_bytes") / (1 << 20), 1) + " MiB)",
                    fixed(ms, 2) + " ms = " + fixed(ms / plain, 2) + " × the same body through a plain sheet (" +
                        fixed(plain, 2) + " ms, " + fixed(r.counter(document, "plain_bytes") / (1 << 20), 1) +
                        " MiB)",
                    DOCUMENT_AGAINST_PLAIN.label(), DOCUMENT_AGAINST_PLAIN.met(ms / plain)});
  } else {
    complete = false;
  }

  const std::string select = "select/against_floor";
  if (r.find(select) != nullptr) {
    double floor_ms = r.counter(select, "floor_ms");
    double ms = r.counter(select, "select_ms");
    // A part of the selection's time, set against the same floor to show its share. It has no
    // limit of its own and so goes in as a reference row.
    double write = r.counter(select, "write_ms");
    rows.push_back({"mivo_select, two comparisons and two sort keys (" + whole(r.counter(select, "selected")) +
                        " of 65,535 records chosen)",
                    fixed(ms, 2) + " ms = " + fixed(ms / floor_ms, 2) + " × floor", SELECT_AGAINST_FLOOR.label(),
                    SELECT_AGAINST_FLOOR.met(ms / floor_ms)});
    rows.push_back({"Of that, writing and syncing the new index and tag file", fixed(write, 2) + " ms = " +
                        fixed(write / floor_ms, 2) + " × floor", "(reference)", true});
    rows.push_back({"Floor: database file read once (64.0 MiB)", fixed(floor_ms, 2) + " ms", "(reference)", true});
    // The print counters are optional: without them these two rows are left out and the table
    // still counts as complete.
    if (r.has(select, "print_ms")) {
      // Printing is judged against touching the pages in memory, not against the read floor used
      // above, so its ratio cannot be compared directly with the selection's.
      double touch = r.counter(select, "touch_floor_ms");
      double print = r.counter(select, "print_ms");
      rows.push_back({"mivo_select --print, the same selection, the rows into memory", fixed(print, 2) + " ms = " +
                          fixed(print / touch, 2) + " × floor", PRINT_AGAINST_FLOOR.label(),
                      PRINT_AGAINST_FLOOR.met(print / touch)});
      rows.push_back({"Floor: every page of the database file touched once where it lies in memory (64.0 MiB)",
                      fixed(touch, 2) + " ms", "(reference)", true});
    }
    // The cold run needs a floor that was also measured cold; dividing by the warm floor would
    // count the disk's time as the tool's. The row is for information and is not judged.
    double cold_floor_ms = r.counter(select, "cold_floor_ms");
    double cold_ms = r.counter(select, "cold_select_ms");
    rows.push_back({"mivo_select as above, the database file dropped from the page cache first",
                    fixed(cold_ms, 2) + " ms = " + fixed(cold_ms / cold_floor_ms, 2) + " × its floor of " +
                        fixed(cold_floor_ms, 2) + " ms",
                    "(reference)", true});
  } else {
    complete = false;
  }

  const std::string import = "peers/import";
  // Tests for the floor counter and not just for the benchmark. There is no else branch, so an
  // import without it drops these rows without marking this table incomplete; the table of peers
  // notes a peers/import that did not run.
  if (r.has(import, "floor_ms")) {
    double floor_ms = r.counter(import, "floor_ms");
    double ms = r.counter(import, "mivo_ms");
    rows.push_back({"mivo_mkdb, the CSV file of 65,535 rows into a new database", fixed(ms, 1) + " ms = " +
                        fixed(ms / floor_ms, 2) + " × floor", IMPORT_AGAINST_FLOOR.label(),
                    IMPORT_AGAINST_FLOOR.met(ms / floor_ms)});
    rows.push_back({"Floor: the three files' bytes (66.0 MiB) written once, each synced and renamed into place, and "
                    "the folder synced",
                    fixed(floor_ms, 1) + " ms", "(reference)", true});
  }

  const std::string traffic = "terminal/traffic";
  if (r.find(traffic) != nullptr) {
    // Shorthand for the counters of this one benchmark, since nearly every row of the block reads
    // several.
    auto c = [&](const char* key) { return r.counter(traffic, key); };
    for (const auto& [key, what] : std::vector<std::pair<std::string, std::string>>{
             {"right_bytes", "Cursor move right"}, {"down_bytes", "Cursor move down"}}) {
      double bytes = c(key.c_str());
      rows.push_back({what, whole(bytes) + " B", CURSOR_MOVE_BYTES.label(), CURSOR_MOVE_BYTES.met(bytes)});
    }
    rows.push_back({"Page down (" + whole(c("page_down_cells")) + " cells change)", whole(c("page_down_bytes")) + " B",
                    "(reference)", true});
    for (const auto& [key, what] :
         std::vector<std::pair<std::string, std::string>>{{"menu_open", "Open the main menu"},
                                                          {"menu_close", "Close the main menu"}}) {
      // The counter names are put together from the key: menu_open gives menu_open_bytes,
      // menu_open_cells, menu_open_positioning and so on. Both menu changes must therefore report
      // the same set of counters.
      double bytes = c((key + "_bytes").c_str());
      double cells = c((key + "_cells").c_str());
      double positioning = c((key + "_positioning").c_str());
      double curses = c((key + "_curses_bytes").c_str());
      double least = c((key + "_curses_least_bytes").c_str());
      // Only the curses figure sets the limit; the cheapest pair and the bare cells are there to
      // explain it. If curses needs 405 B, 405 B meets the target and 406 B misses it.
      rows.push_back({what, whole(bytes) + " B",
                      MENU_AGAINST_CURSES.label(curses) +
                          ": curses drawing the same change cell by cell with the fewest colour changes and the "
                          "program's normal pair (with the cheapest pair for this change alone: " +
                          whole(least) + " B; the cells alone: " + whole(cells) + " B + " + whole(positioning) +
                          " B positioning = " + whole(cells + positioning) + " B)",
                      MENU_AGAINST_CURSES.met(bytes, curses)});
    }
    // The bound is exact, so a count of 0 would miss as well as a count of 2.
    rows.push_back({"Write calls per key (the most of the keys above and Ctrl+L)", whole(c("most_writes_per_key")),
                    WRITES_PER_KEY.label(), WRITES_PER_KEY.met(c("most_writes_per_key"))});
    rows.push_back({"Start-up: bytes and write calls up to the first screen",
                    whole(c("startup_bytes")) + " B in " + whole(c("startup_writes")) + " writes", "(reference)", true});
    // The limit moves with the size of the screen: for a screen of 2000 B a redraw of 4000 B is
    // still within it.
    double screen = c("screen_bytes");
    rows.push_back({"Full redraw (Ctrl+L)", whole(c("redraw_bytes")) + " B", REDRAW_AGAINST_SCREEN.label(screen),
                    REDRAW_AGAINST_SCREEN.met(c("redraw_bytes"), screen)});
    // This row appears only when the count is not 0, which is why its verdict is a plain false. A
    // table without the row means that every sequence was understood.
    if (!UNKNOWN_SEQUENCES.met(c("unknown_sequences"))) {
      rows.push_back({"Sequences the screen model did not understand", whole(c("unknown_sequences")),
                      UNKNOWN_SEQUENCES.label(), false});
    }
  } else {
    complete = false;
  }

  const std::string escape = "terminal/escape_latency";
  if (r.find(escape) != nullptr) {
    double med = r.counter(escape, "median_ms");
    double max = r.counter(escape, "max_ms");
    // Judged on the slowest run, so a single slow one of 50 ms or more misses the target even when
    // the median is low.
    rows.push_back({"Escape to the main menu on screen", "median " + fixed(med, 1) + " ms, max " + fixed(max, 1) + " ms",
                    ESCAPE_TO_MENU_MS.label(), ESCAPE_TO_MENU_MS.met(max)});
  } else {
    complete = false;
  }
  const std::string print = "terminal/print_report";
  // Needs two benchmarks: the floor comes from the report benchmark, the in-process time from this
  // one.
  if (r.find(print) != nullptr && r.find(report) != nullptr) {
    double ms = r.counter(print, "median_ms");
    double in_process = r.counter(print, "in_process_ms");
    double floor_ms = r.counter(report, "floor_ms");
    // Two ratios are shown but only the second is judged. With 12 ms measured, a floor of 8 ms and
    // 10 ms in-process, the row reads 1.50 × floor and 1.20 × in-process, and just meets the limit
    // of 1.2.
    rows.push_back({"Print report in the program, key to disposition menu (same database and sheet; timed in turn "
                    "with the in-process report, not with the floor)",
                    fixed(ms, 2) + " ms = " + fixed(ms / floor_ms, 2) + " × floor = " + fixed(ms / in_process, 2) +
                        " × the in-process report's " + fixed(in_process, 2) + " ms",
                    PRINT_AGAINST_IN_PROCESS.label(), PRINT_AGAINST_IN_PROCESS.met(ms / in_process)});
  } else {
    complete = false;
  }
  const std::string start = "terminal/start_up";
  if (r.find(start) != nullptr) {
    double med = r.counter(start, "median_ms");
    double max = r.counter(start, "max_ms");
    double rss = r.counter(start, "peak_rss_kib");
    // Unlike the escape key above, start-up is judged on the median; the slowest run is shown but
    // cannot fail the row.
    rows.push_back({"Start-up to the first complete editor screen",
                    "median " + fixed(med, 1) + " ms, max " + fixed(max, 1) + " ms", START_UP_MS.label(),
                    START_UP_MS.met(med)});
    // The bound is strict, so exactly 8192 KiB misses.
    rows.push_back(
        {"Peak resident memory", whole(rss) + " KiB", PEAK_RESIDENT_KIB.label(), PEAK_RESIDENT_KIB.met(rss)});
  } else {
    complete = false;
  }

  TableText out({"Figure", "Measured", "Target", "Met"});
  for (const Row& row : rows) out.row({row.figure, row.measured, row.target}, row.met);
  // Missing rows cannot fail by themselves, so the table is marked as missed here; otherwise a run
  // that skipped benchmarks could pass.
  if (!complete) {
    out.note("Some benchmarks did not run; their rows are missing.");
    out.missed();
  }
  for (const std::string& e : r.errors()) out.note("Failed: " + e);
  return out.done();
}

}  // namespace mivo::bench
