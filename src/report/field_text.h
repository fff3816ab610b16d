// A value written by its field's format: where it stands in the field's length, and a number that does not
// fit shown as "#" in every cell.
#pragma once

#include <string_view>

#include "platform/buffered_writer.h"
#include "sheet/field.h"

namespace mivo {

// Writes the text in the field's length by the field's alignment; `number`
// tells that it shows a number, which is never cut: wider than the length,
// it is written as "#" in every cell instead, and the result is false. A
// text that is not a number and does not fit is cut or runs on as the
// field's trim flag says, as an unformatted value does. A text shorter
// than the length stands at the left (blanks after it when the field
// fills), at the right (blanks before it), or in the middle (the odd blank
// after it, and those only when the field fills). Widths count cells.
bool write_aligned(BufferedWriter& writer, std::string_view text, bool number, const SheetField& field);

// Writes n blanks (none when n is 0 or less), in runs of at most 80.
void write_blanks(BufferedWriter& writer, int n);

}  // namespace mivo
