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
// length, cut is a precision of the length. A REAL column is printed with
// the two decimals its values have in the CSV file (the table holds 120.5 for
// 120.50); such a field may be filled but not cut.
std::string conversion(const StoredSheetField& f, bool real) {
  std::string spec = "%";
  if ((f.flags & FLAG_FILL) != 0) spec += "-" + std::to_string(f.length);
  if (real) {
    if ((f.flags & FLAG_TRIM) != 0) throw std::invalid_argument("a number column cut to its length");
    return spec + ".2f";
  }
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

std::string joined(const std::vector<std::string>& words, const std::string& between) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : between) + w;
  return text;
}

std::string where_and_order(const PeerCase& c) {
  return " FROM t WHERE " + c.query.sql + " ORDER BY " + joined(c.sort.fields, ", ") + ";";
}

// The columns the table declares as numbers, and their types; every other
// column is TEXT (the zip codes too, as codes rather than numbers).
std::string column_type(const std::string& field) {
  if (field == "id") return "INTEGER PRIMARY KEY";
  if (field == "since" || field == "credit") return "INTEGER";
  if (field == "balance") return "REAL";
  return "TEXT";
}

}  // namespace

const std::vector<PeerCase>& peer_cases() {
  static const std::vector<PeerCase> cases = [] {
    const std::vector<PeerQuery> queries{
        {"equal-range", "city = \"Bergen\" and -1000 ≤ balance < 4000",
         "city = Bergen and balance >= -1000 and balance < 4000",
         "city = 'Bergen' AND balance >= -1000 AND balance < 4000",
         "city = 'Bergen' && balance >= -1000 && balance < 4000", false},
        {"substring", "surname contains \"sen\" in any case", "surname ~ sen", "surname LIKE '%sen%'",
         "surname ~ 'sen'", true},
        {"none", "city = \"Narvik\" (no customer lives there)", "city = Narvik", "city = 'Narvik'", "city = 'Narvik'",
         false},
    };
    const std::vector<PeerSort> sorts{
        {"name", "surname", {"surname"}},
        {"name-number", "surname, balance", {"surname", "balance"}},
    };
    std::vector<PeerCase> all;
    for (const PeerQuery& q : queries) {
      for (const PeerSort& s : sorts) all.push_back({q, s});
    }
    return all;
  }();
  return cases;
}

std::vector<std::string> mivo_select_args(const PeerCase& c) {
  std::vector<std::string> args{"--where", c.query.where};
  for (const std::string& field : c.sort.fields) {
    args.push_back("--sort");
    args.push_back(field);
  }
  return args;
}

std::string sqlite_select_query(const PeerCase& c) { return "SELECT *" + where_and_order(c); }

std::string sqlite_keep_query(const PeerCase& c) { return "CREATE TABLE chosen AS SELECT id" + where_and_order(c); }

std::vector<std::string> recsel_select_args(const PeerCase& c) {
  std::vector<std::string> args;
  if (c.query.case_blind) args.push_back("-i");
  args.insert(args.end(), {"-e", c.query.recsel, "-S", joined(c.sort.fields, ",")});
  return args;
}

std::string sqlite_table_definition() {
  std::vector<std::string> columns;
  for (const std::string& field : customer_fields()) columns.push_back(field + " " + column_type(field));
  return "CREATE TABLE t(" + joined(columns, ", ") + ");";
}

std::string rec_descriptor() { return "%rec: customer\n%type: balance real\n\n"; }

std::string sqlite_report_query(const ReportSheet& sheet, int most) {
  if (sheet.repeat_records != 0) throw std::invalid_argument("the query writes records that follow each other");
  std::string format;
  std::string arguments;
  walk_block(
      sheet,
      [&](const std::string& text) {
        for (char c : text) format += c == '%' ? std::string("%%") : std::string(1, c);
      },
      [&](const StoredSheetField& f) {
        format += conversion(f, column_type(f.text) == "REAL");
        arguments += ", t." + quoted(f.text, '"');
      });
  // A record opens a new page, after a form feed, when the lines of the
  // page would reach the page size with it; the last record is followed by
  // one more form feed, and a report of no record is empty.
  int height = sheet.spacing + static_cast<int>(lines_of(sheet).size());
  int per_page = (sheet.page_size + height - 1) / height - 1;
  if (per_page < 1) throw std::invalid_argument("a record does not fit a page");
  const std::string n = std::to_string(most);
  return "SELECT text FROM (SELECT c.rowid AS k, CASE WHEN c.rowid > 1 AND (c.rowid - 1) % " +
         std::to_string(per_page) + " = 0 THEN char(12) ELSE '' END || printf(" + quoted(format, '\'') + arguments +
         ") AS text FROM chosen AS c JOIN t ON t.id = c.id WHERE c.rowid <= " + n +
         " UNION ALL SELECT k + 1, char(12) FROM (SELECT max(rowid) AS k FROM chosen WHERE rowid <= " + n +
         ") WHERE k IS NOT NULL) ORDER BY k;";
}

std::string recfmt_template(const ReportSheet& sheet) {
  std::string text;
  walk_block(
      sheet, [&](const std::string& t) { text += t; },
      [&](const StoredSheetField& f) { text += "{{" + f.text + "}}"; });
  return text;
}

std::vector<std::string> report_ids(const ReportSheet& sheet, const std::string& text) {
  const std::string opening = printed_literal(lines_of(sheet).front().front());
  std::vector<std::string> ids;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::size_t p = text.find_first_not_of(" \f", at);
    if (p < end && text.compare(p, opening.size(), opening) == 0) {
      p = std::min(text.find_first_not_of(' ', p + opening.size()), end);
      std::size_t digits = p;
      while (digits < end && text[digits] >= '0' && text[digits] <= '9') ++digits;
      ids.push_back(text.substr(p, digits - p));
    }
    at = end + 1;
  }
  return ids;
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
