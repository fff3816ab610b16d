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
  // in the catalogue here, once per report, not once per record.
  void gather(const Sheet& sheet, const Catalogue& catalogue);
  // The same for the sheet lines given, in their order.
  void gather_lines(const Sheet& sheet, const Catalogue& catalogue, std::span<const int> lines);

  int line_count() const { return line_count_; }
  // The fields of the block's i-th line, by column.
  std::span<const BlockField> fields(int i) const;

 private:
  int line_count_ = 0;
  std::vector<BlockField> fields_;                     // every line's fields, line after line
  std::array<std::size_t, SHEET_LINES + 1> starts_{};  // where the i-th line's fields begin
};

}  // namespace mivo
