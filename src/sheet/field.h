// A field placed on a sheet: a text literal or a database field.
#pragma once

#include <cstdint>

#include "sheet/field_format.h"

namespace mivo {

constexpr int SHEET_LINES = 60;

constexpr std::int16_t FIELD_LITERAL = 0;
constexpr std::int16_t FIELD_DATABASE = 1;
// A value the report computes (format.computed says which). Its `text` is
// the catalogue's own name of the database field it takes, or none. The
// sheets file holds it as a literal that stands in for it (see
// store/sheet_format.h), so that a reader of that file alone prints the
// literal instead. A field of this kind read from a sheets file, with no
// computed value from the layout file, is what it always was there: a
// field of a kind neither literal nor database field.
constexpr std::int16_t FIELD_COMPUTED = 2;

constexpr std::int16_t FLAG_OFFSET1 = 1;
constexpr std::int16_t FLAG_OFFSET2 = 2;
constexpr std::int16_t FLAG_OFFSET3 = 4;
constexpr std::int16_t FLAG_FILL = 8;   // pad the printed value with blanks up to the length
constexpr std::int16_t FLAG_TRIM = 16;  // cut the printed value to the length

struct SheetField {
  std::int16_t column = 0;  // first sheet column, 0-based
  std::int16_t line = 0;    // sheet line 0 to 59: the line list that holds the field
  std::int16_t kind = FIELD_LITERAL;
  // A literal's own text, kept in the field pool; a database field's (or a
  // computed value's field's) name, which is the catalogue's own text.
  // nullptr for none.
  const char* text = nullptr;
  std::int16_t length = 0;  // columns the field occupies
  std::int16_t flags = 0;
  SheetField* next = nullptr;  // the next field of the same line list
  FieldFormat format;          // kept in the layout file beside the sheets file

  // Member by member: the same text and list only by identity. A sheet's
  // model compares what the pointers lead to (sheet/sheet_model.h).
  bool operator==(const SheetField&) const = default;
};

// True for a value the report computes.
inline bool is_computed(const SheetField& field) {
  return field.kind == FIELD_COMPUTED && field.format.computed != Computed::none;
}

}  // namespace mivo
