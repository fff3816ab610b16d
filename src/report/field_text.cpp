// Aligning a formatted value in its field.
#include "report/field_text.h"

#include <algorithm>

#include "report/report_block.h"
#include "text/characters.h"

namespace mivo {

void write_blanks(std::string& line, int n) {
  if (n > 0) line.append(static_cast<std::size_t>(n), ' ');
}

bool write_aligned(std::string& line, std::string_view text, bool number, const SheetField& field) {
  const int length = std::max<int>(field.length, 0);
  // Counted no further than one cell past the length: enough to tell a
  // text that does not fit.
  const TextPrefix fits = first_cells(text, length + 1);
  const bool wider = fits.bytes < text.size() || fits.width > length;
  if (number && wider) {
    line.append(static_cast<std::size_t>(length), '#');
    return false;
  }
  if (wider || fits.width == length) {
    const FieldFit fit = fit_field(text, length, field.flags);
    line.append(text.substr(0, fit.bytes));
    write_blanks(line, fit.blanks);
    return true;
  }
  const int room = length - fits.width;
  const bool fill = (field.flags & FLAG_FILL) != 0;
  switch (field.format.number.align) {
    case Align::left:
      line.append(text);
      if (fill) write_blanks(line, room);
      break;
    case Align::right:
      write_blanks(line, room);
      line.append(text);
      break;
    case Align::centre:
      write_blanks(line, room / 2);
      line.append(text);
      if (fill) write_blanks(line, room - room / 2);
      break;
  }
  return true;
}

}  // namespace mivo
