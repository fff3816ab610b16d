// The words that name a computed value, as the layout file writes it and as the sheets file and the sheet view
// show it in the value's place.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "sheet/field.h"

namespace mivo {

struct ComputedWord {
  std::string_view word;
  Computed computed;
};
constexpr std::array<ComputedWord, 10> COMPUTED_WORDS{{
    {"page", Computed::page},
    {"page-count", Computed::page_count},
    {"date", Computed::date},
    {"time", Computed::time},
    {"number", Computed::record_number},
    {"count", Computed::count},
    {"sum", Computed::sum},
    {"min", Computed::minimum},
    {"max", Computed::maximum},
    {"average", Computed::average},
}};

// The word of a computed value, empty for none.
std::string_view computed_word(Computed computed);

// A database field's name as a word: in brackets when it holds a blank or
// starts with "[" (or is empty), else as it is.
std::string spelled_name(std::string_view name);

// The words a computed value is written with, such as "page",
// "sum balance group 1" or "count report". A name with blanks, or one that
// starts with "[", is written in brackets; "[]" for a field of no name.
std::string computed_words(const SheetField& field);

}  // namespace mivo
