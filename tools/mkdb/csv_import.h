// Reading one or more CSV files into the fields and records of one database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_reader.h"
#include "mkdb/field_list.h"
#include "platform/files.h"

namespace mivo::mkdb {

struct ImportChoice {
  std::span<const std::string> files;  // the CSV files, in the order their records go
  // The columns to take (--fields); empty: every column of the first file,
  // which the other files name too, in any order.
  std::span<const FieldChoice> fields;
  bool pad = false;  // fill short rows with empty values
  bool cut = false;  // shorten the longest values of a record that does not fit
  // The title line of the database's header, which has to leave room for
  // the names; empty for a header that holds them already.
  std::string_view title;
};

// Where a record comes from, for messages.
struct RecordOrigin {
  std::uint32_t file = 0;  // among the files, from 0
  int line = 0;            // the line its row starts on
};

struct Import {
  std::vector<std::string> names;     // the fields
  int first_line = 0;                 // the line of the first file's first row, which names them
  // The records' values, names.size() for each, one record after another,
  // in the order of the names: views of the files' texts and of the values
  // copied to be unquoted, which `texts` and `copies` hold.
  std::vector<std::string_view> values;
  std::vector<RecordOrigin> origins;  // by record, so also how many records there are
  std::deque<std::string> texts;
  std::deque<std::deque<std::string>> copies;
  std::size_t values_cut = 0;         // how many values --cut shortened
  std::vector<std::string> notes;     // what to say on standard error, in order, whatever follows
  // Done when every file was read; else the refusal's message, a usage
  // error as Failure::invalid (EXIT_USAGE) and anything else as
  // Failure::refused (EXIT_REFUSED).
  Outcome outcome;
};

// Reads the files one after another, each whole, and checks them: the first
// row of each names its columns, and every other row is a record. The
// fields are the columns --fields names, or those of the first file's first
// row, which every other file's first row must name too. Reading stops at
// the first file that cannot be read or holds what a database cannot, with
// a message that names the file and the line; and at the first record
// beyond what a database can number, whose line it names, without reading
// further. A list that names columns a file does not have is a usage error
// (EXIT_USAGE), anything else is refused (EXIT_REFUSED). Record numbers in
// messages count the records of the files from 1, in their order.
Import import_csv_files(Files& files, const ImportChoice& choice);

// "file:line: ", or "file: " for line 0; the file's name shown safely.
std::string where(std::string_view file, int line);

}  // namespace mivo::mkdb
