// Checking rows against the limits of the database's files.
#include "mkdb/table_check.h"

#include "db/database_format.h"
#include "db/database_image.h"
#include "text/safe_text.h"

namespace mivo::mkdb {
namespace {

// What a text holds that no name or value may: a line break before all, or a NUL.
enum class Unfit { nothing, line_break, nul };
Unfit unfit_byte(std::string_view text) {
  Unfit found = Unfit::nothing;
  for (char c : text) {
    if (c == '\n' || c == '\r') return Unfit::line_break;
    if (c == '\0') found = Unfit::nul;
  }
  return found;
}

// A field name as messages show it.
std::string quoted(std::string_view name) { return "\"" + safe_text(name) + "\""; }

// "1 field", "2 fields".
std::string fields(std::size_t count) { return std::to_string(count) + (count == 1 ? " field" : " fields"); }

std::string check_names(const CsvRow& names, std::string_view title) {
  if (names.size() > FIELDS_MAX) {
    return "the first row names " + std::to_string(names.size()) + " fields; a database holds at most " +
           std::to_string(FIELDS_MAX);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    std::string which = "field " + std::to_string(i + 1);
    if (name.empty()) return which + " has no name in the first row";
    Unfit unfit = unfit_byte(name);
    if (unfit == Unfit::line_break) return "the name of " + which + " holds a line break";
    if (unfit == Unfit::nul) return "the name of " + which + " holds a NUL byte";
    for (std::size_t j = 0; j < i; ++j) {
      if (names[j] == name) {
        return "fields " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " have the same name " +
               quoted(name);
      }
    }
  }
  const std::size_t header = header_bytes_needed(title, names);
  if (header > HEADER_NAMES_END) {
    return "the title and the field names need " + std::to_string(header) +
           " bytes in the header, which has room for " + std::to_string(HEADER_NAMES_END);
  }
  return "";
}

std::string check_record(const CsvRow& names, const CsvRow& values, std::size_t record) {
  // The message is made only for a record at fault: every record of a large
  // file passes through here.
  const auto which = [&] { return "record " + std::to_string(record); };
  const auto field = [&](std::size_t i) { return which() + ", field " + quoted(names[i]); };
  if (values.size() != names.size()) {
    std::string problem =
        which() + " has " + fields(values.size()) + " where the first row names " + std::to_string(names.size());
    if (values.size() < names.size()) problem += "; --pad fills short rows with empty values";
    return problem;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    Unfit unfit = unfit_byte(values[i]);
    if (unfit == Unfit::line_break) return field(i) + ": the value holds a line break";
    if (unfit == Unfit::nul) return field(i) + ": the value holds a NUL byte";
  }
  const std::size_t bytes = record_bytes_needed(values);
  if (bytes > RECORD_BYTES) {
    return which() + " needs " + std::to_string(bytes) + " bytes (each value and its line end); a record holds " +
           std::to_string(RECORD_BYTES);
  }
  return "";
}

}  // namespace

Refusal check_table(const CsvTable& table, std::string_view title) {
  if (table.rows.empty()) return {"the file is empty; its first row must name the fields"};
  const CsvRow& names = table.rows.front();
  std::string problem = check_names(names, title);
  if (!problem.empty()) return {problem, table.row_lines.front()};
  std::size_t records = table.rows.size() - 1;
  if (records > RECORDS_MAX) {
    return {std::to_string(records) + " records; a database holds at most " + std::to_string(RECORDS_MAX)};
  }
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    problem = check_record(names, table.rows[r], r);
    if (!problem.empty()) return {problem, table.row_lines[r]};
  }
  return {};
}

}  // namespace mivo::mkdb
