// Writes the report file: the current sheet filled from every tagged record, in index order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "db/catalogue.h"
#include "db/records.h"
#include "platform/buffered_writer.h"
#include "platform/files.h"
#include "report/report_block.h"
#include "sheet/sheet.h"

namespace mivo {

// The message of a report that came to a database field the catalogue lacks.
constexpr std::string_view UNKNOWN_FIELD = "unknown field name in sheet";

// How every line of a report ends (the rg-add-cr setting).
enum class LineEnd { lf, cr_lf };

// The line end the settings ask for: every writer of a report takes it from
// here, so that a report's bytes do not depend on which command wrote it.
LineEnd report_line_end(const Settings& settings);

// Told as a report is written: REPORT_STARTED once the file is open and the
// walk of the index begins, then the index position of each tagged record
// before it is written.
using ReportProgress = std::function<void(int position)>;
constexpr int REPORT_STARTED = 0;

enum class ReportResult {
  not_created,  // the report file could not be created
  failed,       // the file keeps what was written up to the failure
  complete,     // every tagged record was written
};

// The message of a report whose file could not be made or opened.
constexpr std::string_view REPORT_NOT_CREATED = "Cannot open report file";

struct ReportOutcome {
  ReportResult result = ReportResult::complete;
  std::string_view message;  // what went wrong; empty when complete
  std::string report_name;   // the file of the run: "%S.rpt" for Print report
};

// A run needs no screen: what it does is told through the progress callback
// and the outcome.
class ReportGenerator {
 public:
  ReportGenerator(Files& files, const Sheet& sheet, const Catalogue& catalogue, RecordAccess& records);

  // Writes "<base>.rpt" from the tagged records, never readable by more
  // people than the database file "<base>.db".
  ReportOutcome generate_report(const std::string& base_name, LineEnd line_end, const ReportProgress& progress = {});
  // Writes the report into the file of that name instead, never readable by
  // more people than the file `mode_limit` (the database file). It is
  // written beside the name and renamed over it: what stands there (an
  // earlier report, a link, a FIFO) is replaced, never written through. The
  // earlier report's mode is kept, within the limit, only when it is a
  // regular file of the user's own; otherwise the report has the mode a new
  // file gets, within the limit, and the limit's group.
  ReportOutcome generate_report_to(const std::string& report_name, const std::string& mode_limit, LineEnd line_end,
                                   const ReportProgress& progress = {});
  // Writes the report into a file that is already open, such as standard
  // output, and closes it; the outcome names no report file.
  ReportOutcome write_report(File& file, LineEnd line_end, const ReportProgress& progress = {});

 private:
  // Where one run writes, and what it counts.
  struct Output {
    BufferedWriter& writer;
    std::string_view line_end;
    std::int16_t page_lines = 0;  // lines on the current page while records follow each other
  };

  // Writes the pages of the report and flushes them; the message of the
  // first failure, empty when every tagged record was written.
  std::string_view write_pages(File& file, LineEnd line_end, const ReportProgress& progress);
  // Writes a record for every tagged index entry; the message of a failure,
  // empty when the walk reached the end of the index.
  std::string_view walk_index(Output& out, const ReportProgress& progress);
  // Writes the sheet once from the record last read; false when a database
  // field is not in the catalogue.
  bool emit_record(Output& out);
  // Writes the field's value; the columns the field is taken to occupy (its
  // length), or nothing for a database field that is not in the catalogue.
  std::optional<int> emit_field(BufferedWriter& writer, const BlockField& entry);

  Files& files_;
  const Sheet& sheet_;
  const Catalogue& catalogue_;
  RecordAccess& records_;
  ReportBlock block_;  // gathered once per run; kept to reuse its storage
};

}  // namespace mivo
