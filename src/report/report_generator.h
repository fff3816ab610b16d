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
#include "platform/clock.h"
#include "platform/files.h"
#include "report/report_plan.h"
#include "report/report_run.h"
#include "sheet/sheet.h"

namespace mivo {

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

// The message of a report whose file could not be made or opened.
constexpr std::string_view REPORT_NOT_CREATED = "Cannot open report file";

// The file Print report writes for the database with that base name: "<base>.rpt".
std::string report_file_name(const std::string& base_name);

// What the user is told of a report's numbers too long for their fields:
// "3 numbers did not fit their fields: shown as #" (for one, "1 number did
// not fit its field: shown as #"); empty for none.
std::string too_long_message(int count);

// A run needs no screen: what it does is told through the progress callback
// and the outcome. A report's outcome is done when every tagged record was
// written, with too_long_message as its note when numbers showed as "#";
// else Failure::not_created (REPORT_NOT_CREATED, with the system's reason)
// when the report file could not be made or opened, Failure::refused (the
// sheet's refusal) when the sheet cannot be printed as it is and nothing
// was written, and Failure::part_way when the file keeps what was written up
// to the failure.
class ReportGenerator {
 public:
  // The date and time a report shows of its run.
  using Clock = std::function<LocalTime()>;

  ReportGenerator(Files& files, const Sheet& sheet, const Catalogue& catalogue, RecordAccess& records,
                  Clock clock = local_time_now);

  // Writes report_file_name(base_name) from the tagged records, never
  // readable by more people than the database file "<base>.db".
  Outcome generate_report(const std::string& base_name, LineEnd line_end, const ReportProgress& progress = {});
  // Writes the report into the file of that name instead, never readable by
  // more people than the file `mode_limit` (the database file). It is
  // written beside the name and renamed over it: what stands there (an
  // earlier report, a link, a FIFO) is replaced, never written through. The
  // earlier report's mode is kept, within the limit, only when it is a
  // regular file of the user's own; otherwise the report has the mode a new
  // file gets, within the limit, and the limit's group.
  Outcome generate_report_to(const std::string& report_name, const std::string& mode_limit, LineEnd line_end,
                             const ReportProgress& progress = {});
  // Gathers what the sheet prints; done when it can be printed, else the
  // refusal. Every writing asks first and writes nothing for such a sheet; a
  // caller that has an output to open asks before it opens it.
  Outcome refusal();
  // Writes the report into a file that is already open, such as standard
  // output, and closes it.
  Outcome write_report(File& file, LineEnd line_end, const ReportProgress& progress = {});
  // The numbers of the last report that were too long for their fields and
  // show as "#".
  int values_too_long() const { return too_long_; }

 private:
  // Writes the pages of the report and flushes them; the first failure.
  Outcome write_pages(File& file, LineEnd line_end, const ReportProgress& progress);
  // Done, with the note of the numbers too long, or the failure.
  Outcome outcome_of(Outcome written) const;

  Files& files_;
  const Sheet& sheet_;
  const Catalogue& catalogue_;
  RecordAccess& records_;
  Clock clock_;
  ReportPlan plan_;  // gathered once per run; kept to reuse its storage
  KeptRecords kept_;  // the records a counting pass read, for the pass that writes
  int too_long_ = 0;  // of the last run
};

}  // namespace mivo
