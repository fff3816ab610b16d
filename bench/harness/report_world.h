// A database opened the way the program opens it at start-up, with a sheet, ready to write reports in-process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "data/demo_files.h"
#include "db/catalogue.h"
#include "db/records.h"
#include "platform/files.h"
#include "report/report_generator.h"
#include "sheet/sheet.h"

namespace mivo::bench {

class ReportWorld {
 public:
  // Opens base.db, base.x and base.tg and builds the sheet from the fields,
  // with the settings in the sheets file's order (indent, width, spacing,
  // page size, repeat records). Throws when something cannot be read.
  ReportWorld(const std::string& base, const std::vector<int>& settings, const std::vector<StoredSheetField>& fields);
  // Opens them the same way and loads the sheet of that name from the
  // database's sheets file "<base>.rs", as Load sheet does. Throws when
  // something cannot be read.
  ReportWorld(const std::string& base, const std::string& sheet_name);
  ReportWorld(const ReportWorld&) = delete;
  ReportWorld& operator=(const ReportWorld&) = delete;

  // Writes the report to "<name>.rpt" with the default settings' line ends;
  // done when it is complete.
  Outcome generate(const std::string& name);
  Outcome write_to(File& file) { return generator_.write_report(file, report_line_end(settings_)); }
  // Tags index positions 1 to n and no other, in memory only (a commit from
  // before the tag file's extension tags at most the table's 511).
  void tag_first(int n);

 private:
  // Opened as start-up opens them.
  void open(const std::string& base);

  Settings settings_;
  Catalogue catalogue_;
  RecordAccess records_;
  Sheet sheet_{catalogue_, settings_.number(NumberSetting::rg_default_flags)};
  PosixFiles files_;
  ReportGenerator generator_{files_, sheet_, catalogue_, records_};
};

}  // namespace mivo::bench
