// Reading CSV text into rows of fields: quoted fields, doubled quotes, and
// commas and line breaks inside quotes; rows end in LF or CR LF.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

using CsvRow = std::vector<std::string>;

struct CsvTable {
  std::vector<CsvRow> rows;
  std::vector<int> row_lines;  // the line each row starts on, counting from 1
  std::string error;           // empty when the whole text was read
  int error_line = 0;          // the line the error names
  bool too_many_rows = false;  // the text holds more rows than were asked for: `error` says so
};

// The rows and fields of a text as views: a field is the text's own bytes
// where it can be (an unquoted field, or a quoted one with no doubled quote,
// its quotes left out), else a copy made single-quoted, kept in `copies`. The
// views stay valid while the text and this table do (moving the table keeps
// them).
struct CsvFields {
  std::vector<std::string_view> fields;  // the fields of every row, one row after another
  std::vector<std::size_t> row_starts;   // where each row's fields start among them
  std::vector<int> row_lines;            // the line each row starts on, counting from 1
  std::deque<std::string> copies;        // the quoted fields whose doubled quotes were made single
  std::string error;                     // as in CsvTable
  int error_line = 0;
  bool too_many_rows = false;

  std::size_t rows() const { return row_starts.size(); }
  std::span<const std::string_view> row(std::size_t r) const {
    const std::size_t end = r + 1 < row_starts.size() ? row_starts[r + 1] : fields.size();
    return std::span<const std::string_view>(fields).subspan(row_starts[r], end - row_starts[r]);
  }
};

// Reads the text as parse_csv does, into views of it; for a large text, this
// makes no string for each field.
CsvFields read_csv_fields(std::string_view text, std::size_t max_rows = SIZE_MAX);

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

}  // namespace mivo
