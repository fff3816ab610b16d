// Generating the report file.
#include "report/report_generator.h"

#include <algorithm>

#include "config/format.h"
#include "db/database_files.h"
#include "platform/file_replacement.h"
#include "report/report_run.h"

namespace mivo {
namespace {

constexpr std::string_view CR_LF = "\r\n";
constexpr std::string_view LF = "\n";
// A report runs to megabytes: a buffer this size writes it in a few dozen
// calls instead of thousands, which halves its time. A failing write is still
// noticed during the walk, at most one buffer after it happened.
constexpr std::size_t REPORT_BUFFER_BYTES = 64 * 1024;

// After an earlier failure its message is the one that counts; otherwise
// the writing failed.
std::string_view first_failure(std::string_view earlier) { return earlier.empty() ? REPORT_NOT_WRITTEN : earlier; }

ReportOutcome outcome_of(std::string_view failure) {
  if (failure.empty()) return {};
  return {ReportResult::failed, failure, {}};
}

}  // namespace

LineEnd report_line_end(const Settings& settings) {
  return settings.number(NumberSetting::rg_add_cr) != 0 ? LineEnd::cr_lf : LineEnd::lf;
}

std::string too_long_message(int count) {
  if (count <= 0) return {};
  if (count == 1) return "1 number did not fit its field: shown as #";
  return std::to_string(count) + " numbers did not fit their fields: shown as #";
}

ReportGenerator::ReportGenerator(Files& files, const Sheet& sheet, const Catalogue& catalogue, RecordAccess& records,
                                 Clock clock)
    : files_(files), sheet_(sheet), catalogue_(catalogue), records_(records), clock_(std::move(clock)) {}

ReportOutcome ReportGenerator::generate_report(const std::string& base_name, LineEnd line_end,
                                               const ReportProgress& progress) {
  return generate_report_to(format_text("%S.rpt", {base_name}), database_files(base_name).database, line_end,
                            progress);
}

std::optional<ReportOutcome> ReportGenerator::refusal() {
  plan_.gather(sheet_, catalogue_);
  if (plan_.refusal().empty()) return std::nullopt;
  return ReportOutcome{ReportResult::refused, plan_.refusal(), {}};
}

ReportOutcome ReportGenerator::generate_report_to(const std::string& report_name, const std::string& mode_limit,
                                                  LineEnd line_end, const ReportProgress& progress) {
  if (std::optional<ReportOutcome> refused = refusal()) {
    refused->report_name = report_name;
    return *refused;
  }
  ReportOutcome outcome{ReportResult::not_created, REPORT_NOT_CREATED, report_name};
  FileReplacement file(files_, report_name);
  file.limit_mode_to(mode_limit);
  if (files_.kind(report_name) == FileKind::directory || !file.open()) return outcome;
  std::string_view failure = write_pages(file.file(), line_end, progress);
  // What was written is the report even after a failure.
  bool placed = file.finish();
  placed = file.put_in_place() && placed;
  outcome = outcome_of(placed ? failure : first_failure(failure));
  outcome.report_name = report_name;
  outcome.values_too_long = too_long_;
  return outcome;
}

ReportOutcome ReportGenerator::write_report(File& file, LineEnd line_end, const ReportProgress& progress) {
  if (std::optional<ReportOutcome> refused = refusal()) {
    file.close();
    return *refused;
  }
  std::string_view failure = write_pages(file, line_end, progress);
  ReportOutcome outcome = outcome_of(file.close() ? failure : first_failure(failure));
  outcome.values_too_long = too_long_;
  return outcome;
}

std::string_view ReportGenerator::write_pages(File& file, LineEnd line_end, const ReportProgress& progress) {
  if (progress) progress(REPORT_STARTED);
  const LocalTime time = clock_ ? clock_() : LocalTime{};
  // "Page 3 of 7" needs the pages before the first is written: a pass that
  // only counts them goes first, and keeps the records it reads for the pass
  // that writes, so that the files are read once; a report of more records
  // than KeptRecords keeps reads them again.
  int pages = 0;
  KeptRecords* kept = nullptr;
  if (plan_.counts_pages()) {
    kept = &kept_;
    ReportRun count(sheet_, catalogue_, records_, plan_, nullptr, {}, time, 0);
    count.run({}, kept);
    pages = count.pages();
  }
  BufferedWriter writer(file, REPORT_BUFFER_BYTES);
  ReportRun run(sheet_, catalogue_, records_, plan_, &writer, line_end == LineEnd::cr_lf ? CR_LF : LF, time, pages);
  std::string_view failure = run.run(progress, kept);
  kept_.clear();
  too_long_ = run.too_long();
  return writer.flush() ? failure : first_failure(failure);
}

}  // namespace mivo
