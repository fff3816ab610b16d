// A value written by its field's format: where it stands in the field's length, and a number that does not
// fit shown as "#" in every cell.
#pragma once

#include <string_view>

#include <string>
#include "sheet/field.h"

namespace mivo {

// Adds the text to the line in the field's length by the field's alignment; `number`
// tells that it shows a number, which is never cut: wider than the length,
// it is written as "#" in every cell instead, and the result is false. A
// text that is not a number and does not fit is cut or runs on as the
// field's trim flag says, as an unformatted value does. A text shorter
// than the length stands at the left (blanks after it when the field
// fills), at the right (blanks before it), or in the middle (the odd blank
// after it, and those only when the field fills). Widths count cells.
bool write_aligned(std::string& line, std::string_view text, bool number, const SheetField& field);

// Adds n blanks to the line (none when n is 0 or less).
void write_blanks(std::string& line, int n);

}  // namespace mivo
