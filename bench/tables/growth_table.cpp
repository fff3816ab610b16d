// The table of how the time grows with the size of the work, and whether it grows no faster than the work.
#include <cmath>
#include <string>
#include <vector>

#include "tables/budgets.h"
#include "tables/tables.h"

namespace mivo::bench {
namespace {

// Shows how each job's time grows with its size and judges it step by step. Each benchmark's
// counters become a list of points in rising size; growth_row turns neighbouring points into
// exponents, checks them against the budget and writes one row. split_text adds a note on how much
// of the time is fixed, with the fixed part either measured directly or estimated by a straight
// line through the first and last points. A benchmark that did not run leaves its row out and
// marks the table as missed.
struct Point {
  double size;
  double ms;
};

std::string times_text(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) text += (text.empty() ? "" : " / ") + fixed(p.ms, 2);
  return text + " ms";
}

std::string sizes_text(const std::vector<Point>& points, const std::string& unit) {
  std::string text;
  for (const Point& p : points) text += (text.empty() ? "" : " / ") + counted(p.size);
  return text + " " + unit;
}

// The exponent of each step: how the time's ratio compares with the size's.
std::vector<double> exponents(const std::vector<Point>& points) {
  // Gives one value fewer than there are points. Sizes of neighbours must differ and times must be
  // above 0, or the logarithms break down. From size 10 to 100, a time going from 2 to 20 ms gives
  // 1, and one going from 2 to 40 ms gives about 1.30.
  std::vector<double> out;
  for (std::size_t i = 1; i < points.size(); ++i) {
    out.push_back(std::log(points[i].ms / points[i - 1].ms) / std::log(points[i].size / points[i - 1].size));
  }
  return out;
}

// The time as a fixed part and a part per unit of work, from the first and
// last points, and their shares at either end.
std::string split_text(const std::vector<Point>& points, double fixed_ms, const std::string& fixed_what,
                       const std::string& unit) {
  const Point& first = points.front();
  const Point& last = points.back();
  // Taken from the last point alone, where the fixed part weighs least. With 2 ms fixed and 12 ms
  // at 1000 units it is 0.01 ms, printed as 10.00 µs.
  double per_unit = (last.ms - fixed_ms) / last.size;
  // The cap keeps the share at 100 % when a point's time comes out below the fixed part.
  auto share = [&](const Point& p) { return whole(100 * std::min(1.0, fixed_ms / p.ms)); };
  return fixed_what + " " + fixed(fixed_ms, 2) + " ms + " + fixed(per_unit * 1000, 2) + " µs per " + unit +
         "; the fixed part is " + share(first) + " % of the time at " + counted(first.size) + ", " + share(last) +
         " % at " + counted(last.size);
}

void growth_row(TableText& out, const std::string& work, const std::vector<Point>& points, const std::string& unit,
                const std::string& dominates) {
  std::string steps;
  bool linear = true;
  for (double k : exponents(points)) {
    // Values that would round to zero are set to 0, so that a tiny negative one does not print as
    // -0.00. The check below still uses the exact value.
    steps += (steps.empty() ? "" : " / ") + fixed(std::abs(k) < 0.005 ? 0.0 : k, 2);
    // One step over the limit fails the whole row, even if the growth from first to last point is
    // within it. A time that falls gives a negative exponent and passes.
    linear = linear && GROWTH_EXPONENT.met(k);
  }
  out.row({work, sizes_text(points, unit), times_text(points), steps, dominates}, linear);
}

}  // namespace

Table growth_table(const KeepingReporter& r) {
  TableText out({"Growth", "Sizes", "Median times", "Exponent of each step (1 is linear)", "What dominates",
                 "Linear or better (" + GROWTH_EXPONENT.label() + ")"});
  bool complete = true;

  const std::string report = "growth/report";
  if (r.find(report) != nullptr) {
    std::vector<Point> points;
    for (int n : {1, 10, 100, 511, 65535}) points.push_back({double(n), r.counter(report, "ms_" + std::to_string(n))});
    // The run with no record tagged supplies the fixed part directly. It cannot be a point itself,
    // as a size of 0 has no logarithm.
    growth_row(out, "Report in-process, tagged records of the 65,535 index entries", points, "records",
               split_text(points, r.counter(report, "ms_0"), "no record tagged (the index walked, the file made)",
                          "record"));
  } else {
    complete = false;
  }

  const std::string select = "growth/select";
  if (r.find(select) != nullptr) {
    std::vector<Point> points;
    std::string writes;
    for (int n : {1000, 10000, 65535}) {
      points.push_back({double(n), r.counter(select, "ms_" + std::to_string(n))});
      writes += (writes.empty() ? "" : " / ") + fixed(r.counter(select, "write_ms_" + std::to_string(n)), 2);
    }
    // The slope of the line through the first and last points, carried back to size 0 for the
    // fixed part. For 3 ms at 1000 records and 23 ms at 11,000, it is 0.002 ms per record and
    // leaves 1 ms fixed. If the line falls below zero there, the fixed part is taken as 0.
    double per_record = (points.back().ms - points.front().ms) / (points.back().size - points.front().size);
    double fixed_ms = std::max(0.0, points.front().ms - per_record * points.front().size);
    growth_row(out, "mivo_select in-process, records in the database (the selection of the figures above)", points,
               "records",
               split_text(points, fixed_ms, "fixed", "record") + "; writing and syncing the new index and tag file " +
                   writes + " ms of it");
  } else {
    complete = false;
  }

  const std::string start = "growth/start_up";
  if (r.find(start) != nullptr) {
    std::vector<Point> points;
    for (int n : {16, 256, 511}) points.push_back({double(n), r.counter(start, "ms_" + std::to_string(n))});
    // The same estimate as for the selection, here per field; the middle point plays no part in
    // it.
    double per_field = (points.back().ms - points.front().ms) / (points.back().size - points.front().size);
    double fixed_ms = std::max(0.0, points.front().ms - per_field * points.front().size);
    growth_row(out, "Start-up to the first editor screen, fields in the sheets file (1 sheet of 16, 16 sheets of 16, "
                    "1 sheet of 511)",
               points, "fields",
               split_text(points, fixed_ms, "fixed (the process, its libraries, the terminal)", "field"));
  } else {
    complete = false;
  }

  if (!complete) {
    out.note("Some growth benchmarks did not run; their rows are missing.");
    out.missed();
  }
  return out.done();
}

}  // namespace mivo::bench
