// Writing one selection and one report for each tool from the same description.
#include "benchmarks/peer_jobs.h"

#include <algorithm>
#include <stdexcept>

#include "sheet/field.h"

namespace mivo::bench {
namespace {

constexpr const char* LINE_END = "\r\n";

// The sheet's lines, each line's fields in column order.
std::vector<std::vector<StoredSheetField>> lines_of(const ReportSheet& sheet) {
  int last = 0;
  for (const StoredSheetField& f : sheet.fields) last = std::max(last, f.line);
  std::vector<std::vector<StoredSheetField>> lines(static_cast<std::size_t>(last) + 1);
  for (const StoredSheetField& f : sheet.fields) lines[static_cast<std::size_t>(f.line)].push_back(f);
  for (auto& line : lines) {
    std::stable_sort(line.begin(), line.end(),
                     [](const StoredSheetField& a, const StoredSheetField& b) { return a.column < b.column; });
  }
  return lines;
}

// A literal as the report prints it.
std::string printed_literal(const StoredSheetField& f) {
  std::string text = f.text;
  if ((f.flags & FLAG_TRIM) != 0 && f.length <= static_cast<int>(text.size())) return text.substr(0, f.length);
  if ((f.flags & FLAG_FILL) != 0 && static_cast<int>(text.size()) < f.length) text.resize(f.length, ' ');
  return text;
}

// A database field's printf() conversion: filled is left-aligned to the
// length, cut is a precision of the length.
std::string conversion(const StoredSheetField& f) {
  std::string spec = "%";
  if ((f.flags & FLAG_FILL) != 0) spec += "-" + std::to_string(f.length);
  if ((f.flags & FLAG_TRIM) != 0) spec += "." + std::to_string(f.length);
  return spec + "s";
}

// Walks the sheet's block as the report writes it: the blank lines before
// the record, the indent, the gaps measured from where the previous field
// ends on the sheet, each literal and each database field.
template <typename Text, typename Value>
void walk_block(const ReportSheet& sheet, Text&& text, Value&& value) {
  for (int i = 0; i < sheet.spacing; ++i) text(LINE_END);
  for (const auto& line : lines_of(sheet)) {
    text(std::string(static_cast<std::size_t>(sheet.indent), ' '));
    int column = 0;
    for (const StoredSheetField& f : line) {
      text(std::string(static_cast<std::size_t>(std::max(0, f.column - column)), ' '));
      if (f.kind == FIELD_LITERAL) text(printed_literal(f));
      else value(f);
      column = f.column + f.length;
    }
    text(LINE_END);
  }
}

std::string quoted(const std::string& text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}

}  // namespace

const std::vector<std::string> MIVO_SELECT_ARGS = {
    "--where", "surname ~ sen and balance >= -1000 and balance < 4000", "--sort", "city", "--sort", "balance"};

std::string sqlite_select_query() {
  return "SELECT * FROM t WHERE surname LIKE '%sen%' AND CAST(balance AS REAL) >= -1000 AND "
         "CAST(balance AS REAL) < 4000 ORDER BY city, CAST(balance AS REAL);";
}

std::vector<std::string> recsel_select_args() {
  return {"-i", "-e", "surname ~ 'sen' && balance >= -1000 && balance < 4000", "-S", "city,balance"};
}

std::string rec_descriptor() { return "%rec: customer\n%type: balance real\n\n"; }

std::string sqlite_report_query(const ReportSheet& sheet, int chosen) {
  if (sheet.repeat_records != 0) throw std::invalid_argument("the query writes records that follow each other");
  std::string format;
  std::string arguments;
  walk_block(
      sheet,
      [&](const std::string& text) {
        for (char c : text) format += c == '%' ? std::string("%%") : std::string(1, c);
      },
      [&](const StoredSheetField& f) {
        format += conversion(f);
        arguments += ", " + quoted(f.text, '"');
      });
  // A record opens a new page, after a form feed, when the lines of the
  // page would reach the page size with it.
  int height = sheet.spacing + static_cast<int>(lines_of(sheet).size());
  int per_page = (sheet.page_size + height - 1) / height - 1;
  if (per_page < 1) throw std::invalid_argument("a record does not fit a page");
  const std::string n = std::to_string(chosen);
  return "SELECT text FROM (SELECT rowid AS k, CASE WHEN rowid > 1 AND (rowid - 1) % " + std::to_string(per_page) +
         " = 0 THEN char(12) ELSE '' END || printf(" + quoted(format, '\'') + arguments +
         ") AS text FROM t WHERE rowid <= " + n + " UNION ALL SELECT " + n + " + 1, char(12)) ORDER BY k;";
}

std::string recfmt_template(const ReportSheet& sheet) {
  std::string text;
  walk_block(
      sheet, [&](const std::string& t) { text += t; },
      [&](const StoredSheetField& f) { text += "{{" + f.text + "}}"; });
  return text;
}

TextPlace first_difference(const std::string& want, const std::string& got) {
  if (want == got) return {};
  std::size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  std::size_t line_start = 0;
  long line = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (want[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return {line, static_cast<long>(at - line_start) + 1};
}

}  // namespace mivo::bench
