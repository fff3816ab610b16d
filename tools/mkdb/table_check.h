// Checking a CSV file's rows against the limits of the database's files, and
// taking the columns that become its fields.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_reader.h"
#include "mkdb/field_list.h"
#include "platform/outcome.h"

namespace mivo::mkdb {

// A field name as messages show it: in double quotes, shown safely.
std::string quoted(std::string_view name);
// The names as messages list them: quoted, separated by ", ".
std::string quoted_list(std::span<const std::string> names);

// The first reason the names (a first row, or those --fields gives) cannot
// be the fields of a database with this title line, against the limits of
// the database format (db/database_format.h), as a failure with it as the
// message; done when they can.
Outcome check_field_names(std::span<const std::string> names, std::string_view title);

// Which column of a first row each field takes: by field, the column's
// position in the row.
using Columns = Result<std::vector<std::size_t>>;

// The columns --fields names, found by their names in the first row, byte
// for byte. A column the list names twice, or that the row does not hold or
// holds twice, is the failure, whose message lists the row's columns.
Columns choose_columns(const CsvRow& first_row, std::span<const FieldChoice> fields);

// Where each of `wanted` stands among `names`, which must be the same names
// in any order; else the failure: a name missing, one that is none of them,
// or one that stands twice.
Columns match_names(std::span<const std::string> names, std::span<const std::string> wanted);

// What the record's check found.
struct Record {
  std::string problem;  // empty when the row is a record the database can hold
  std::size_t cut = 0;  // how many values --cut shortened
};

// Checks row `record` (counted from 1) of a file whose first row has
// `width` columns, and puts views of its fields' values into `values`, one
// for each of `columns`: the columns it names, each once, in that order, for
// the fields `names`. A row of another width, a value with a line break or a
// NUL byte, and values that need more than the room of a record are refused;
// with `pad`, a shorter row has empty values in the columns it lacks; with
// `cut`, values too long are shortened instead (mkdb/record_cut.h).
Record take_record(std::span<const std::string_view> row, std::size_t width, bool pad,
                   std::span<const std::size_t> columns, std::span<const std::string> names, std::size_t record,
                   bool cut, std::span<std::string_view> values);

}  // namespace mivo::mkdb
