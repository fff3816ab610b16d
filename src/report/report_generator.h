// Writes the report file: the current sheet filled from every tagged record, in index order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "db/records.h"
#include "platform/buffered_writer.h"
#include "platform/files.h"
#include "report/report_block.h"
#include "sheet/sheet.h"
#include "ui/screen.h"

namespace mivo {

class ReportGenerator {
 public:
  ReportGenerator(Files& files, Screen& screen, const Sheet& sheet, const Catalogue& catalogue,
                  RecordAccess& records);

  enum class Outcome { not_created, failed, complete };

  // Writes "<base>.rpt" from the tagged records; `complete` means the caller
  // hands over to the report disposition. After `failed` the file keeps what
  // was written up to the failure and its message is on the message line.
  Outcome generate_report(const std::string& base_name);
  // The "%S.rpt" name of the last run.
  const std::string& report_name() const { return report_name_; }

 private:
  // Where one run writes, and what it counts.
  struct Output {
    BufferedWriter& writer;
    std::string_view line_end;
    std::int16_t page_lines = 0;  // lines on the current page while records follow each other
  };

  // Writes a record for every tagged index entry; false after a failure,
  // whose message has been shown.
  bool walk_index(Output& out);
  // Writes the sheet once from the record last read; false when a field
  // cannot be filled.
  bool emit_record(Output& out);
  // Writes the field's value; the columns the field is taken to occupy (its
  // length), or nothing when it cannot be filled.
  std::optional<int> emit_field(BufferedWriter& writer, const BlockField& entry);

  Files& files_;
  Screen& screen_;
  const Sheet& sheet_;
  const Catalogue& catalogue_;
  RecordAccess& records_;
  std::string report_name_;
  ReportBlock block_;  // gathered once per run; kept to reuse its storage
};

}  // namespace mivo
