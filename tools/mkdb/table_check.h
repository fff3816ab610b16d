// Whether the rows of a CSV file can become a database.
#pragma once

#include <string>
#include <string_view>

#include "csv/csv_reader.h"

namespace mivo::mkdb {

// Why rows cannot become a database: the text, and the line of the CSV text
// where the row at fault starts (0 when no one row is at fault).
struct Refusal {
  std::string text;  // empty when there is nothing to refuse
  int line = 0;
};

// The first reason the rows cannot become a database with this title line,
// against the limits of the database format (db/database_format.h). The
// first row names the fields, every other row is one record.
Refusal check_table(const CsvTable& table, std::string_view title);

}  // namespace mivo::mkdb
