// The data every tool of a comparison works on: customers as CSV, and the sheet their report runs through.
#pragma once

#include <string>
#include <vector>

#include "data/demo_files.h"

namespace mivo::bench {

// The most records a database holds, and so the rows of the CSV file.
constexpr int CUSTOMER_ROWS = 65535;

// The 16 field names, as the CSV file's header gives them.
const std::vector<std::string>& customer_fields();

// Writes the CSV file: the header, then `rows` customers (record r has id r),
// LF line ends, no value that needs quotes.
void write_customer_csv(const std::string& path, int rows);

// The report's sheet: five lines of literals and database fields, filled,
// cut, both and neither; four blanks of indent, a blank line before each
// record, records following each other on pages of 60 lines.
struct ReportSheet {
  int indent = 4;
  int width = 72;
  int spacing = 1;
  int page_size = 60;
  int repeat_records = 0;  // records follow each other
  std::vector<StoredSheetField> fields;

  // The settings line's numbers, in the sheets file's order.
  std::vector<int> settings() const { return {indent, width, spacing, page_size, repeat_records}; }
};
const ReportSheet& customer_sheet();

}  // namespace mivo::bench
