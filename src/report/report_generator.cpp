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

// A failure while writing: the report stays as far as it was written.
Outcome written_part_way(std::string_view message) { return Outcome::failed(message, Failure::part_way); }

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

std::string report_file_name(const std::string& base_name) { return format_text("%S.rpt", {base_name}); }

Outcome ReportGenerator::generate_report(const std::string& base_name, LineEnd line_end,
                                         const ReportProgress& progress) {
  return generate_report_to(report_file_name(base_name), database_files(base_name).database, line_end, progress);
}

Outcome ReportGenerator::refusal() {
  plan_.gather(sheet_, catalogue_);
  return plan_.refusal();
}

Outcome ReportGenerator::generate_report_to(const std::string& report_name, const std::string& mode_limit,
                                            LineEnd line_end, const ReportProgress& progress) {
  too_long_ = 0;
  if (Outcome refused = refusal(); !refused) return refused;
  const auto not_created = [](const Outcome& cause) {
    return Outcome::failed(REPORT_NOT_CREATED, Failure::not_created).caused_by(cause);
  };
  // Found before the whole report is written beside it for nothing.
  if (const FileKind kind = files_.kind(report_name); kind == FileKind::directory) {
    return not_created(Outcome::failed().with_reason(not_regular_reason(kind)));
  }
  FileReplacement file(files_, report_name);
  file.limit_mode_to(mode_limit);
  if (Outcome opened = file.open(); !opened) return not_created(opened);
  Outcome written = write_pages(file.file(), line_end, progress);
  // What was written is the report even after a failure.
  Outcome placed = file.finish();
  if (Outcome put = file.put_in_place(); placed) placed = put;
  if (written && !placed) written = written_part_way(REPORT_NOT_WRITTEN).caused_by(placed);
  return outcome_of(written);
}

Outcome ReportGenerator::write_report(File& file, LineEnd line_end, const ReportProgress& progress) {
  too_long_ = 0;
  if (Outcome refused = refusal(); !refused) {
    file.close();
    return refused;
  }
  Outcome written = write_pages(file, line_end, progress);
  Outcome closed = file.close();
  if (written && !closed) written = written_part_way(REPORT_NOT_WRITTEN).caused_by(closed);
  return outcome_of(written);
}

Outcome ReportGenerator::outcome_of(Outcome written) const {
  if (!written) return written;
  const std::string too_long = too_long_message(too_long_);
  return too_long.empty() ? Outcome() : Outcome::noted(too_long);
}

Outcome ReportGenerator::write_pages(File& file, LineEnd line_end, const ReportProgress& progress) {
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
  Outcome ran = run.run(progress, kept);
  kept_.clear();
  too_long_ = run.too_long();
  // After an earlier failure its message is the one that counts; otherwise
  // the writing failed.
  Outcome flushed = writer.flush();
  if (!ran) return ran;
  if (!flushed) return written_part_way(REPORT_NOT_WRITTEN).caused_by(flushed);
  return {};
}

}  // namespace mivo
