// The block of sheet lines that every record of a report writes, each line's fields in column order.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "report/report_totals.h"
#include "sheet/field.h"
#include "sheet/sheet.h"
#include "text/characters.h"

namespace mivo {

// What a field writes of a value: its first `bytes` bytes, then `blanks`
// blanks (none when 0 or less). Lengths count cells: trim keeps the whole
// characters (grapheme clusters) that fit in the length, fill pads to the length.
struct FieldFit {
  std::size_t bytes = 0;
  int blanks = 0;
};
inline FieldFit fit_field(std::string_view value, int length, std::int16_t flags) {
  const bool trim = (flags & FLAG_TRIM) != 0;
  const bool fill = (flags & FLAG_FILL) != 0;
  const std::size_t room = static_cast<std::size_t>(std::max(length, 0));
  // No character position takes more cells than it has bytes, so a value of
  // no more bytes than the length is never cut.
  if (!fill && (!trim || value.size() <= room)) return {value.size(), 0};
  // The cells are counted only as far as the length: what lies beyond it
  // is cut, or makes the value too long to be filled.
  const TextPrefix fits = first_cells(value, length);
  const bool whole = fits.bytes == value.size();
  return {trim ? fits.bytes : value.size(), fill && (trim || whole) ? length - fits.width : 0};
}

// A field of the block, with what it prints found out once per report.
struct BlockField {
  const SheetField* field;
  // For a database field, find_field of its name; for a computed value that
  // takes a field, of that field's name (-1: not in the catalogue).
  int catalogue_field;
  std::string_view text;  // for a literal, its text (empty when it has none)
  FieldFit literal_fit;   // for a literal, what it writes of its text
  bool computed = false;   // a value the report computes
  bool formatted = false;  // a value shown by its format (FieldFormat::formatted)
};

class ReportBlock {
 public:
  // Chooses the lines for the sheet's mode and orders the fields of each:
  // records following each other ("Yes") write from the first to the last
  // line that has fields; one record per page ("No") writes lines 0 to
  // page_size - 1, at most up to the last sheet line. Fields with equal
  // columns keep the order of their line list. Database fields are looked up
  // in the catalogue here, once per report, not once per record. The lines
  // the layout hides when empty may be left out of a record.
  void gather(const Sheet& sheet, const Catalogue& catalogue);
  // The same for the sheet lines given, in their order. In a block of a
  // record's body (`body`), the lines the layout hides when empty may be
  // left out of a record.
  void gather_lines(const Sheet& sheet, const Catalogue& catalogue, std::span<const int> lines, bool body = false);

  int line_count() const { return line_count_; }
  // The fields of the block's i-th line, by column.
  std::span<const BlockField> fields(int i) const;

  // True when a line of the block may be left out of a record.
  bool hides_lines() const { return hides_any_; }
  // True when the i-th line is left out of the record of these values: it
  // is hidden when empty and has database fields, and each is empty.
  bool hidden(int i, const FieldValues& values) const;
  // The lines the record of these values prints.
  int shown_lines(const FieldValues& values) const;
  // The columns the block's fields take on the sheet, from column 0 to the
  // end of the one that ends last.
  int width() const { return width_; }

 private:
  int line_count_ = 0;
  std::vector<BlockField> fields_;                     // every line's fields, line after line
  std::array<std::size_t, SHEET_LINES + 1> starts_{};  // where the i-th line's fields begin
  std::array<bool, SHEET_LINES> hides_{};              // the i-th line is hidden when empty
  bool hides_any_ = false;
  int width_ = 0;
};

// True for a value that holds nothing but blanks (spaces and tabs), or nothing.
bool is_empty_value(std::string_view value);

}  // namespace mivo
