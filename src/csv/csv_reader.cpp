// The CSV reader: one pass over the bytes, field by field.
#include "csv/csv_reader.h"

#include <algorithm>
#include <cstring>

namespace mivo {
namespace {

// Walks the text byte by byte and counts the lines it passes.
class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  int line() const { return line_; }
  char take() {
    char c = text_[pos_++];
    if (c == '\n') ++line_;
    return c;
  }
  // Takes a row end (LF or CR LF) if one stands here.
  bool take_row_end() {
    if (!at_end() && peek() == '\n') {
      take();
      return true;
    }
    if (pos_ + 1 < text_.size() && text_[pos_] == '\r' && text_[pos_ + 1] == '\n') {
      ++pos_;
      take();
      return true;
    }
    return false;
  }
  bool at_row_end() const {
    return !at_end() && (peek() == '\n' || (peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n'));
  }
  // The position after the run of row ends that starts here.
  std::size_t after_row_ends() const {
    std::size_t p = pos_;
    for (;;) {
      if (p < text_.size() && text_[p] == '\n') {
        ++p;
      } else if (p + 1 < text_.size() && text_[p] == '\r' && text_[p + 1] == '\n') {
        p += 2;
      } else {
        return p;
      }
    }
  }
  // Passes over the bytes of an unquoted field: up to a comma or a row end.
  // It holds no LF, so no line is counted. Eight bytes at a time while none
  // of them is a comma or below a blank (whose high bit taking a blank away
  // sets, the lowest such byte's at least); then byte by byte.
  void skip_unquoted() {
    constexpr std::uint64_t ONES = 0x0101010101010101;
    constexpr std::uint64_t HIGH = 0x8080808080808080;
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t p = pos_;
    while (p + 8 <= size) {
      std::uint64_t w;
      std::memcpy(&w, data + p, 8);
      const std::uint64_t comma = w ^ (ONES * ',');
      if ((((w - ONES * 0x20) & ~w) | ((comma - ONES) & ~comma)) & HIGH) break;
      p += 8;
    }
    while (p < size) {
      const char c = data[p];
      if (c == ',' || c == '\n' || (c == '\r' && p + 1 < size && data[p + 1] == '\n')) break;
      ++p;
    }
    pos_ = p;
  }
  std::size_t pos() const { return pos_; }
  // The bytes from `start` up to the position.
  std::string_view since(std::size_t start) const { return text_.substr(start, pos_ - start); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Reads a quoted field after its opening quote; false when it is not closed
// or something other than a comma or a row end follows the closing quote.
// The field is a view of the text between the quotes unless it holds a
// doubled quote; then it is a copy with each made single.
bool quoted_field(CsvScanner& scan, std::string_view& field, CsvFields& table) {
  const int opened = scan.line();
  const std::size_t start = scan.pos();
  std::string* copy = nullptr;
  for (;;) {
    if (scan.at_end()) {
      table.error = "a quoted field is not closed";
      table.error_line = opened;
      return false;
    }
    const std::size_t at = scan.pos();
    const char c = scan.take();
    if (c != '"') {
      if (copy != nullptr) *copy += c;
      continue;
    }
    if (!scan.at_end() && scan.peek() == '"') {
      if (copy == nullptr) copy = &table.copies.emplace_back(scan.since(start).substr(0, at - start));
      *copy += scan.take();
      continue;
    }
    if (scan.at_end() || scan.peek() == ',' || scan.at_row_end()) {
      field = copy != nullptr ? std::string_view(*copy) : scan.since(start).substr(0, at - start);
      return true;
    }
    table.error = "text after the closing quote of a field";
    table.error_line = scan.line();
    return false;
  }
}

}  // namespace

CsvFields read_csv_fields(std::string_view text, std::size_t max_rows) {
  CsvFields table;
  CsvScanner scan(text);
  // Empty lines that only more empty lines follow end the text; a run of
  // them is looked at once, where it begins.
  std::size_t blank_run_end = 0;
  while (!scan.at_end()) {
    if (scan.pos() >= blank_run_end && scan.at_row_end()) {
      blank_run_end = scan.after_row_ends();
      if (blank_run_end == text.size()) break;
    }
    if (table.rows() == max_rows) {
      table.too_many_rows = true;
      table.error = "more than " + std::to_string(max_rows) + " rows";
      table.error_line = scan.line();
      return table;
    }
    if (table.rows() == 1) {
      // Room for as many rows as the text holds of the first row's length
      // and width, a few growths of a large table fewer (room not used is
      // never touched), and never for more fields than the text has bytes.
      const std::size_t rows = std::min(text.size() / std::max<std::size_t>(scan.pos(), 1) + 2, max_rows);
      table.fields.reserve(std::min(rows * table.fields.size(), text.size() + 1));
      table.row_starts.reserve(rows);
      table.row_lines.reserve(rows);
    }
    table.row_lines.push_back(scan.line());
    table.row_starts.push_back(table.fields.size());
    for (;;) {
      std::string_view& field = table.fields.emplace_back();
      if (!scan.at_end() && scan.peek() == '"') {
        scan.take();
        if (!quoted_field(scan, field, table)) return table;
      } else {
        const std::size_t start = scan.pos();
        scan.skip_unquoted();
        field = scan.since(start);
      }
      if (!scan.at_end() && scan.peek() == ',') {
        scan.take();
        continue;
      }
      scan.take_row_end();
      break;
    }
  }
  return table;
}

CsvTable parse_csv(std::string_view text, std::size_t max_rows) {
  const CsvFields fields = read_csv_fields(text, max_rows);
  CsvTable table;
  table.rows.reserve(fields.rows());
  for (std::size_t r = 0; r < fields.rows(); ++r) {
    const std::span<const std::string_view> row = fields.row(r);
    table.rows.emplace_back(row.begin(), row.end());
  }
  table.row_lines = fields.row_lines;
  table.error = fields.error;
  table.error_line = fields.error_line;
  table.too_many_rows = fields.too_many_rows;
  return table;
}

}  // namespace mivo
