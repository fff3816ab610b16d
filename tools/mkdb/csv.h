// Reading CSV text into rows of fields: quoted fields, doubled quotes, and
// commas and line breaks inside quotes; rows end in LF or CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::mkdb {

using CsvRow = std::vector<std::string>;

struct CsvTable {
  std::vector<CsvRow> rows;
  std::vector<int> row_lines;  // the line each row starts on, counting from 1
  std::string error;           // empty when the whole text was read
  int error_line = 0;          // the line the error names
  bool too_many_rows = false;  // the text holds more rows than were asked for: `error` says so
};

// Splits the text into rows and fields. Fields are bytes as they stand, with
// the quotes of a quoted field removed and each doubled quote inside it made
// single. A row end right before the end of the text starts no further row,
// and nor do empty lines at the end of the text (elsewhere an empty line is a
// row of one empty field).
// A quote inside an unquoted field is an ordinary byte; text after a closing
// quote and a quoted field that is never closed are errors, naming the line.
// Reading stops at the first row beyond `max_rows`, an error that names the
// line it starts on; the rows before it are kept.
CsvTable parse_csv(std::string_view text, std::size_t max_rows = SIZE_MAX);

}  // namespace mivo::mkdb
