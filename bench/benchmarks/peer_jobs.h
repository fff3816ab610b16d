// The same jobs as each tool words them: the queries and sorts for mivo_select, the SQLite shell and recutils, and
// the report for mivo_report and the shell.
#pragma once

#include <string>
#include <vector>

#include "data/customer_data.h"

namespace mivo::bench {

// A query as each tool words it, in its everyday form.
struct PeerQuery {
  std::string key;          // in the benchmarks' names: "equal-range"
  std::string label;        // in the tables
  std::string where;        // mivo_select --where
  std::string sql;          // the SQL WHERE clause over the typed table
  std::string recsel;       // recsel -e
  bool case_blind = false;  // recsel needs -i for the case of the letters to be ignored
};

// An order: the fields, the first weighing most. Every tool names them the
// same way and sorts a number field as numbers, a text field byte by byte.
struct PeerSort {
  std::string key;    // in the benchmarks' names: "name-number"
  std::string label;  // in the tables
  std::vector<std::string> fields;
};

// One query with one order.
struct PeerCase {
  PeerQuery query;
  PeerSort sort;

  std::string key() const { return query.key + "/" + sort.key; }
};

// Every query (a plain equality with a numeric range, a substring, one that
// matches nothing) with every order (one text key; a text key and a number).
const std::vector<PeerCase>& peer_cases();

// mivo_select's arguments before the database name.
std::vector<std::string> mivo_select_args(const PeerCase& c);
// The SQLite shell: the chosen records, every field, as -csv -header prints
// them; and the same selection kept in the database as the table `chosen`
// of the chosen ids, its rowids in the chosen order.
std::string sqlite_select_query(const PeerCase& c);
std::string sqlite_keep_query(const PeerCase& c);
// recsel's arguments before the .rec file.
std::vector<std::string> recsel_select_args(const PeerCase& c);

// The table the CSV file is imported into, with declared column types (the
// year, the balance and the credit numbers), so that a numeric comparison or
// sort needs no CAST.
std::string sqlite_table_definition();

// The lines that make the .rec file's records typed: its record descriptor,
// put before csv2rec's output so that recsel compares and sorts the balance as
// a number.
std::string rec_descriptor();

// The report of the first `most` records of the table `chosen` (in its rowid
// order) through the sheet, as one query whose rows, printed with empty
// separators, are the report's bytes: the same fills, cuts, gaps, CR LF line
// ends and form feeds as the report file.
std::string sqlite_report_query(const ReportSheet& sheet, int most);
// The recfmt template that comes closest: the literals and gaps as the
// sheet places them, each value as it is (recfmt neither fills nor cuts),
// and no form feeds (it cannot count lines).
std::string recfmt_template(const ReportSheet& sheet);
// The ids of a report's records in order, from the sheet's first line: the
// literal that opens it and the number after it ("Customer  16956").
std::vector<std::string> report_ids(const ReportSheet& sheet, const std::string& text);

// Where two texts first differ, line and column from 1; both 0 when they are the same.
struct TextPlace {
  long line = 0;
  long column = 0;
};
TextPlace first_difference(const std::string& want, const std::string& got);

}  // namespace mivo::bench
