// The same jobs as each tool words them: the selection and the report for mivo_select, the SQLite shell and recutils.
#pragma once

#include <string>
#include <vector>

#include "data/customer_data.h"

namespace mivo::bench {

// The selection: customers whose surname contains "sen" in any case, with a
// balance from -1000 up to but not including 4000, ordered by city and then
// by balance as a number.
extern const std::vector<std::string> MIVO_SELECT_ARGS;  // before the database name
std::string sqlite_select_query();                        // all fields, as -csv -header prints them
std::vector<std::string> recsel_select_args();            // before the .rec file

// The lines that make the .rec file's records typed: its record descriptor,
// put before csv2rec's output so that recsel sorts the balance as a number.
std::string rec_descriptor();

// The report of the first `chosen` records through the sheet, as one query
// whose rows, printed with empty separators, are the report's bytes: the same
// fills, cuts, gaps, CR LF line ends and form feeds as the report file.
std::string sqlite_report_query(const ReportSheet& sheet, int chosen);
// The recfmt template that comes closest: the literals and gaps as the
// sheet places them, each value as it is (recfmt neither fills nor cuts),
// and no form feeds (it cannot count lines).
std::string recfmt_template(const ReportSheet& sheet);

// Where two texts first differ, line and column from 1; both 0 when they are the same.
struct TextPlace {
  long line = 0;
  long column = 0;
};
TextPlace first_difference(const std::string& want, const std::string& got);

}  // namespace mivo::bench
