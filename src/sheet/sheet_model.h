// What a sheet holds apart from where it is being edited: its settings and
// its fields, line by line, as a value that can be kept, compared and put
// back.
#pragma once

#include <array>
#include <cstdint>

#include "sheet/field.h"
#include "sheet/field_pool.h"
#include "sheet/report_layout.h"

namespace mivo {

struct SheetSettings {
  std::int16_t indent = 4;          // blank columns before every report line; the left margin on screen
  std::int16_t width = 72;          // columns of the sheet
  std::int16_t spacing = 0;         // blank lines before every record
  std::int16_t page_size = 60;      // lines per report page
  std::int16_t repeat_records = 0;  // 0 "Yes": records follow each other; 1 "No": one record per page

  bool operator==(const SheetSettings&) const = default;
};

// The fields of a sheet: the pool that holds them and the list of each
// line. A copy is a set of its own: every field of every list and every
// literal's text copied into a new pool, each list in the same order (the
// order a sheet is stored in). A field in no list, such as one that floats,
// is not part of it. Two are equal when their lists hold fields equal
// member by member in the same order, a literal's text compared by its
// characters, a database field's name by identity (the catalogue's own).
// Only the Sheet reads and changes what is inside.
class FieldLines {
 public:
  FieldLines() = default;
  FieldLines(const FieldLines& other);
  FieldLines& operator=(const FieldLines& other);
  FieldLines(FieldLines&& other) noexcept;
  FieldLines& operator=(FieldLines&& other) noexcept;
  ~FieldLines() = default;

  bool operator==(const FieldLines& other) const;

 private:
  friend class Sheet;

  FieldPool pool_;
  std::array<SheetField*, SHEET_LINES> lists_{};
};

// Everything of a sheet that its user changes and that is stored with it.
// A member added here is kept, compared and put back with the rest by
// whatever keeps models (the editor's undo history) without more code, and
// so is a plain member added to SheetField; a SheetField member that points
// into the pool needs its copy in FieldLines.
struct SheetModel {
  SheetSettings settings;
  FieldLines fields;
  // The report's sections, groups and date formats; the fields' formats
  // are the fields' own.
  ReportLayout layout;

  bool operator==(const SheetModel&) const = default;
};

}  // namespace mivo
