// A field placed on a sheet: a text literal or a database field.
#pragma once

#include <cstdint>

namespace mivo {

constexpr std::int16_t FIELD_LITERAL = 0;
constexpr std::int16_t FIELD_DATABASE = 1;

constexpr std::int16_t FLAG_OFFSET1 = 1;
constexpr std::int16_t FLAG_OFFSET2 = 2;
constexpr std::int16_t FLAG_OFFSET3 = 4;
constexpr std::int16_t FLAG_FILL = 8;   // pad the printed value with blanks up to the length
constexpr std::int16_t FLAG_TRIM = 16;  // cut the printed value to the length

struct SheetField {
  std::int16_t column = 0;  // first sheet column, 0-based
  std::int16_t line = 0;    // sheet line 0 to 59: the line list that holds the field
  std::int16_t kind = FIELD_LITERAL;
  // A literal's own text, kept in the field pool; a database field's name,
  // which is the catalogue's own text. nullptr for none.
  const char* text = nullptr;
  std::int16_t length = 0;  // columns the field occupies
  std::int16_t flags = 0;
  SheetField* next = nullptr;  // the next field of the same line list

  // Member by member: the same text and list only by identity. A sheet's
  // model compares what the pointers lead to (sheet/sheet_model.h).
  bool operator==(const SheetField&) const = default;
};

}  // namespace mivo
