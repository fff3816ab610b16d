// Every budget a figure of the tables is held to, declared once: the bound, the limit, and the label the tables show.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "tables/table_text.h"

namespace mivo::bench {

// How a figure must stand to its limit.
enum class Bound { at_most, below, exactly };

inline bool within(Bound bound, double figure, double limit) {
  switch (bound) {
    case Bound::at_most: return figure <= limit;
    case Bound::below: return figure < limit;
    case Bound::exactly: return figure == limit;
  }
  return false;
}

// A limit as the labels write it: 2, 1.2, 8192.
inline std::string limit_text(double limit) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", limit);
  return text;
}

inline std::string bound_text(Bound bound) {
  switch (bound) {
    case Bound::at_most: return "≤ ";
    case Bound::below: return "< ";
    case Bound::exactly: return "";
  }
  return "";
}

// A fixed limit: the figure (a time, a count, or a ratio to a reference)
// against the limit; labelled "≤ 2 × floor", "< 50 ms", "1".
struct Budget {
  std::string_view figure;  // what the label names before the bound, if anything: "ratio"
  Bound bound;
  double limit;
  std::string_view unit;  // what follows the limit: "ms", "B", "× floor"; may be empty

  bool met(double value) const { return within(bound, value, limit); }
  std::string label() const {
    return (figure.empty() ? "" : std::string(figure) + " ") + bound_text(bound) + limit_text(limit) +
           (unit.empty() ? "" : " " + std::string(unit));
  }
};

// A limit of so many times a reference measured in the same run; labelled
// with the reference, "≤ 2 × 2000 B = 4000 B", or "≤ 405 B" for once it.
struct ScaledBudget {
  Bound bound;
  double times;
  std::string_view unit;  // the reference's: "B"

  bool met(double value, double reference) const { return within(bound, value, times * reference); }
  std::string label(double reference) const {
    const std::string u = " " + std::string(unit);
    if (times == 1) return bound_text(bound) + whole(reference) + u;
    return bound_text(bound) + limit_text(times) + " × " + whole(reference) + u + " = " + whole(times * reference) + u;
  }
};

// The program against its own floor: the report of the largest database in
// either mode, and mivo_select's selection, each as a ratio to its floor.
inline constexpr Budget REPORT_AGAINST_FLOOR{"", Bound::at_most, 2, "× floor"};
// A report of every record a database holds through the demo's phone list,
// against the index, the tag file and the records read once and its bytes
// written.
inline constexpr Budget PHONE_LIST_AGAINST_FLOOR{"", Bound::at_most, 1.3, "× floor"};
inline constexpr Budget SELECT_AGAINST_FLOOR{"", Bound::at_most, 2, "× floor"};
// mivo_select --print against every page of the database file touched once,
// and the import against its three files' bytes written once with the syncs.
inline constexpr Budget PRINT_AGAINST_FLOOR{"", Bound::at_most, 2, "× floor"};
inline constexpr Budget IMPORT_AGAINST_FLOOR{"", Bound::at_most, 2, "× floor"};
// A report that uses every part of a sheet as a document, as a ratio to the
// same records through a plain body sheet.
inline constexpr Budget DOCUMENT_AGAINST_PLAIN{"", Bound::at_most, 1.3, "× plain sheet"};
// Print report in the program, as a ratio to the same report in-process.
inline constexpr Budget PRINT_AGAINST_IN_PROCESS{"", Bound::at_most, 1.2, "× in-process report"};

// What the terminal is sent: a cursor move, the main menu opening and
// closing against what curses itself needs for the change, a full redraw
// against the screen's characters, the write calls per key, and sequences
// the screen model did not understand.
inline constexpr Budget CURSOR_MOVE_BYTES{"", Bound::at_most, 24, "B"};
inline constexpr ScaledBudget MENU_AGAINST_CURSES{Bound::at_most, 1, "B"};
inline constexpr ScaledBudget REDRAW_AGAINST_SCREEN{Bound::at_most, 2, "B"};
inline constexpr Budget WRITES_PER_KEY{"", Bound::exactly, 1, ""};
inline constexpr Budget UNKNOWN_SEQUENCES{"", Bound::exactly, 0, ""};

// Times a user waits, and memory.
inline constexpr Budget ESCAPE_TO_MENU_MS{"", Bound::below, 50, "ms"};  // the slowest of the runs
inline constexpr Budget START_UP_MS{"", Bound::below, 20, "ms"};        // the median of the runs
inline constexpr Budget PEAK_RESIDENT_KIB{"", Bound::below, 8192, "KiB"};

// The package's tools against the SQLite shell on the same job: the worst
// ratio of times (ours / the shell's, medians of interleaved rounds) over the
// job's queries and orders. The import, mivo_select writing its new index and
// tag file, mivo_select --print, mivo_report with --output - into a file, and
// mivo_report writing its own report file (synced and renamed into place).
inline constexpr Budget IMPORT_AGAINST_SHELL{"worst ratio", Bound::at_most, 0.7, ""};
inline constexpr Budget SELECT_AGAINST_SHELL{"worst ratio", Bound::at_most, 0.6, ""};
inline constexpr Budget PRINT_AGAINST_SHELL{"worst ratio", Bound::at_most, 0.5, ""};
inline constexpr Budget REPORT_STDOUT_AGAINST_SHELL{"worst ratio", Bound::at_most, 0.8, ""};
inline constexpr Budget REPORT_FILE_AGAINST_SHELL{"worst ratio", Bound::at_most, 1.2, ""};
// The report of every record of the database, both ways, against the
// shell's printf() over every row.
inline constexpr Budget REPORT_ALL_AGAINST_SHELL{"worst ratio", Bound::at_most, 1.0, ""};
// And against recutils on the same jobs: faster on every query.
inline constexpr Budget AGAINST_RECUTILS{"worst ratio", Bound::below, 1, ""};

// How the time grows: a step whose time grows by at most the work's ratio
// to this power counts as linear: the room that a sort's n log n takes at
// these sizes, and noise.
inline constexpr Budget GROWTH_EXPONENT{"", Bound::at_most, 1.1, ""};

}  // namespace mivo::bench
