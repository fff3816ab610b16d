// Generating the report file.
#include "report/report_generator.h"

#include <algorithm>

#include "config/format.h"
#include "db/database_files.h"
#include "platform/file_replacement.h"
#include "text/characters.h"

namespace mivo {
namespace {

constexpr char FORM_FEED = 12;
constexpr std::string_view CR_LF = "\r\n";
constexpr std::string_view LF = "\n";
constexpr int BLANK_RUN_MAX = 80;
// A report runs to megabytes: a buffer this size writes it in a few dozen
// calls instead of thousands, which halves its time. A failing write is still
// noticed during the walk, at most one buffer after it happened.
constexpr std::size_t REPORT_BUFFER_BYTES = 64 * 1024;

constexpr std::string_view NOT_WRITTEN = "Cannot write report file";
constexpr std::string_view INDEX_BROKEN = "Index read error";
constexpr std::string_view RECORD_UNREADABLE = "Database read error";

// After an earlier failure its message is the one that counts; otherwise
// the writing failed.
std::string_view first_failure(std::string_view earlier) { return earlier.empty() ? NOT_WRITTEN : earlier; }

ReportOutcome outcome_of(std::string_view failure) {
  if (failure.empty()) return {};
  return {ReportResult::failed, failure, {}};
}

// Writes n blanks (none when n is 0 or less), in runs of at most 80.
void write_blanks(BufferedWriter& writer, int n) {
  while (n > 0) {
    int run = std::min(n, BLANK_RUN_MAX);
    writer.write(blank_run(run));
    n -= run;
  }
}

}  // namespace

LineEnd report_line_end(const Settings& settings) {
  return settings.number(NumberSetting::rg_add_cr) != 0 ? LineEnd::cr_lf : LineEnd::lf;
}

ReportGenerator::ReportGenerator(Files& files, const Sheet& sheet, const Catalogue& catalogue, RecordAccess& records)
    : files_(files), sheet_(sheet), catalogue_(catalogue), records_(records) {}

ReportOutcome ReportGenerator::generate_report(const std::string& base_name, LineEnd line_end,
                                               const ReportProgress& progress) {
  return generate_report_to(format_text("%S.rpt", {base_name}), database_files(base_name).database, line_end,
                            progress);
}

ReportOutcome ReportGenerator::generate_report_to(const std::string& report_name, const std::string& mode_limit,
                                                  LineEnd line_end, const ReportProgress& progress) {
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
  return outcome;
}

ReportOutcome ReportGenerator::write_report(File& file, LineEnd line_end, const ReportProgress& progress) {
  std::string_view failure = write_pages(file, line_end, progress);
  return outcome_of(file.close() ? failure : first_failure(failure));
}

std::string_view ReportGenerator::write_pages(File& file, LineEnd line_end, const ReportProgress& progress) {
  records_.rewind_index();
  if (progress) progress(REPORT_STARTED);
  block_.gather(sheet_, catalogue_);

  BufferedWriter writer(file, REPORT_BUFFER_BYTES);
  Output out{writer, line_end == LineEnd::cr_lf ? CR_LF : LF};
  std::string_view failure = walk_index(out, progress);
  // The last page is ended, also after a failure.
  if (out.page_lines != 0) writer.put(FORM_FEED);
  return writer.flush() ? failure : first_failure(failure);
}

std::string_view ReportGenerator::walk_index(Output& out, const ReportProgress& progress) {
  for (;;) {
    IndexEntry entry = records_.next_index_entry();
    if (entry.kind == IndexEntry::Kind::end) return {};
    if (entry.kind == IndexEntry::Kind::broken) return INDEX_BROKEN;
    if (!records_.is_tagged(entry.position)) continue;
    if (progress) progress(entry.position);
    if (!records_.read_record(entry.record_number, catalogue_.field_count())) return RECORD_UNREADABLE;
    if (!emit_record(out)) return UNKNOWN_FIELD;
    if (out.writer.failed()) return NOT_WRITTEN;
  }
}

bool ReportGenerator::emit_record(Output& out) {
  const SheetSettings& settings = sheet_.settings;
  if (settings.repeat_records == 0) {
    auto height = static_cast<std::int16_t>(settings.spacing + block_.line_count());
    out.page_lines = static_cast<std::int16_t>(out.page_lines + height);
    if (out.page_lines >= settings.page_size) {
      // This record opens the new page.
      out.writer.put(FORM_FEED);
      out.page_lines = height;
    }
  }
  for (int i = 0; i < settings.spacing; ++i) out.writer.write(out.line_end);

  for (int i = 0; i < block_.line_count(); ++i) {
    write_blanks(out.writer, settings.indent);
    // Gaps are measured from where the previous field ends on the sheet, not
    // from what it wrote.
    int column = 0;
    for (const BlockField& entry : block_.fields(i)) {
      write_blanks(out.writer, entry.field->column - column);
      std::optional<int> used = emit_field(out.writer, entry);
      if (!used) return false;
      column = entry.field->column + *used;
    }
    out.writer.write(out.line_end);
  }

  if (settings.repeat_records != 0) out.writer.put(FORM_FEED);
  return true;
}

std::optional<int> ReportGenerator::emit_field(BufferedWriter& writer, const BlockField& entry) {
  const SheetField& field = *entry.field;
  // The value's own bytes, never converted.
  std::string_view value = entry.text;
  FieldFit fit = entry.literal_fit;
  if (field.kind == FIELD_DATABASE) {
    int i = entry.catalogue_field;
    if (i < 0) return std::nullopt;
    value = records_.field_value(i);
    fit = fit_field(value, field.length, field.flags);
  }
  writer.write(value.substr(0, fit.bytes));
  write_blanks(writer, fit.blanks);
  return field.length;
}

}  // namespace mivo
