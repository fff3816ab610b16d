// The rule by which the values typed into the Sheet Setup form become the sheet's settings.
#pragma once

#include <string>

#include "sheet/sheet.h"

namespace mivo {

// The four numbers of the form, as texts.
struct SetupTexts {
  std::string indent;
  std::string width;
  std::string spacing;
  std::string page_size;
};

// The settings as the form shows them: each number in its 16-bit unsigned
// form in decimal, so -5 shows as 65531.
SetupTexts setup_texts(const SheetSettings& settings);

struct SetupResult {
  SheetSettings settings;
  bool refused = false;  // a value was out of range and left as it was
};

// The settings with the typed values read as numbers (the text-to-number
// rule, in base 10) and taken in this order: the width always; the indent
// unless it is above 0 and indent + width (the width just taken) exceeds
// the layout's columns; the spacing when it lies in 0 to 60; the page size
// when it is not negative. repeat_records is the form's own choice and stays.
SetupResult apply_setup(SheetSettings settings, const SetupTexts& typed, int layout_columns);

}  // namespace mivo
