// Checking rows against the limits of the database's files, and finding the columns of the fields.
#include "mkdb/table_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "db/database_format.h"
#include "db/database_image.h"
#include "mkdb/record_cut.h"
#include "text/safe_text.h"

namespace mivo::mkdb {
namespace {

// What a text holds that no name or value may: a line break before all, or a NUL.
enum class Unfit { nothing, line_break, nul };
Unfit unfit_byte(std::string_view text) {
  // Eight bytes at a time while none of them is below a blank (whose high
  // bit taking a blank away sets): most values of a large file.
  constexpr std::uint64_t ONES = 0x0101010101010101;
  constexpr std::uint64_t HIGH = 0x8080808080808080;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    if (((w - ONES * 0x20) & ~w & HIGH) != 0) break;
  }
  Unfit found = Unfit::nothing;
  for (char c : text.substr(at)) {
    if (c == '\n' || c == '\r') return Unfit::line_break;
    if (c == '\0') found = Unfit::nul;
  }
  return found;
}

// "1 field", "2 fields".
// What the names or the row cannot be, and why.
Outcome not_taken(std::string why) { return Outcome::failed(std::move(why), Failure::invalid); }

std::string fields(std::size_t count) { return std::to_string(count) + (count == 1 ? " field" : " fields"); }

// The positions of the row's columns of that name.
std::vector<std::size_t> columns_named(const CsvRow& row, std::string_view name) {
  std::vector<std::size_t> found;
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (row[c] == name) found.push_back(c);
  }
  return found;
}

// The message of a record whose values need more room than a record has.
std::string too_long(std::span<const std::string> names, std::span<const std::string_view> values, std::size_t bytes,
                     std::size_t record) {
  std::size_t longest = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i].size() > values[longest].size()) longest = i;
  }
  return "record " + std::to_string(record) + " needs " + std::to_string(bytes) +
         " bytes (each value and its line end), " + std::to_string(bytes - RECORD_BYTES) + " more than the " +
         std::to_string(RECORD_BYTES) + " a record holds; its longest value, of field " + quoted(names[longest]) +
         ", has " + std::to_string(values[longest].size()) + " bytes; --cut shortens the longest values to fit";
}

}  // namespace

std::string quoted(std::string_view name) { return "\"" + safe_text(name) + "\""; }

std::string quoted_list(std::span<const std::string> names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + quoted(name);
  return list;
}

Outcome check_field_names(std::span<const std::string> names, std::string_view title) {
  // --fields names no more than a database holds: this is a first row.
  if (names.size() > FIELDS_MAX) {
    return not_taken("the first row names " + std::to_string(names.size()) + " fields; a database holds at most " +
                     std::to_string(FIELDS_MAX) + ", and --fields chooses which");
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    std::string which = "field " + std::to_string(i + 1);
    if (name.empty()) return not_taken(which + " has no name in the first row");
    Unfit unfit = unfit_byte(name);
    if (unfit == Unfit::line_break) return not_taken("the name of " + which + " holds a line break");
    if (unfit == Unfit::nul) return not_taken("the name of " + which + " holds a NUL byte");
    for (std::size_t j = 0; j < i; ++j) {
      if (names[j] == name) {
        return not_taken("fields " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " have the same name " +
                         quoted(name));
      }
    }
  }
  const std::size_t header = header_bytes_needed(title, names);
  if (header > HEADER_NAMES_END) {
    return not_taken("the title and the field names need " + std::to_string(header) +
                     " bytes in the header, which has room for " + std::to_string(HEADER_NAMES_END));
  }
  return {};
}

Columns choose_columns(const CsvRow& first_row, std::span<const FieldChoice> fields) {
  std::vector<std::size_t> columns;
  const std::string listed = "; the columns of the first row are " + quoted_list(first_row);
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::string& name = fields[f].column;
    for (std::size_t g = 0; g < f; ++g) {
      if (fields[g].column == name) {
        return not_taken("--fields names the column " + quoted(name) + " twice" + listed);
      }
    }
    const std::vector<std::size_t> found = columns_named(first_row, name);
    if (found.empty()) {
      return not_taken("--fields names " + quoted(name) + ", which is not a column of the first row" + listed);
    }
    if (found.size() > 1) {
      return not_taken("--fields names " + quoted(name) + ", which the first row names twice, as columns " +
                       std::to_string(found[0] + 1) + " and " + std::to_string(found[1] + 1) + listed);
    }
    columns.push_back(found.front());
  }
  return columns;
}

Columns match_names(std::span<const std::string> names, std::span<const std::string> wanted) {
  std::vector<std::size_t> columns;
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (std::find(wanted.begin(), wanted.end(), names[c]) == wanted.end()) {
      return not_taken(quoted(names[c]) + " is not one of them");
    }
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(c), names[c]) !=
        names.begin() + static_cast<std::ptrdiff_t>(c)) {
      return not_taken(quoted(names[c]) + " stands twice");
    }
  }
  for (const std::string& name : wanted) {
    auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) {
      return not_taken(quoted(name) + " is missing");
    }
    columns.push_back(static_cast<std::size_t>(at - names.begin()));
  }
  return columns;
}

Record take_record(std::span<const std::string_view> row, std::size_t width, bool pad,
                   std::span<const std::size_t> columns, std::span<const std::string> names, std::size_t record,
                   bool cut, std::span<std::string_view> values) {
  // The message is made only for a record at fault: every record of a large
  // file passes through here.
  const auto which = [&] { return "record " + std::to_string(record); };
  const std::size_t size = pad ? std::max(row.size(), width) : row.size();
  if (size != width) {
    std::string problem = which() + " has " + fields(size) + " where the first row names " + std::to_string(width);
    if (size < width) problem += "; --pad fills short rows with empty values";
    return {problem};
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A column a short row lacks is empty when padded.
    const std::string_view value = columns[i] < row.size() ? row[columns[i]] : std::string_view();
    Unfit unfit = unfit_byte(value);
    if (unfit == Unfit::line_break) return {which() + ", field " + quoted(names[i]) + ": the value holds a line break"};
    if (unfit == Unfit::nul) return {which() + ", field " + quoted(names[i]) + ": the value holds a NUL byte"};
    values[i] = value;
  }
  const std::size_t bytes = record_bytes_needed(std::span<const std::string_view>(values));
  if (bytes <= RECORD_BYTES) return {};
  if (!cut) return {too_long(names, values, bytes, record)};
  return {"", cut_to_fit(values)};
}

}  // namespace mivo::mkdb
