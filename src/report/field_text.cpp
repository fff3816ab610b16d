// Aligning a formatted value in its field.
#include "report/field_text.h"

#include <algorithm>

#include "report/report_block.h"
#include "text/characters.h"

namespace mivo {
namespace {

void write_hashes(BufferedWriter& writer, int n) {
  static constexpr std::string_view HASHES = "################################################################";
  while (n > 0) {
    const int run = std::min<int>(n, static_cast<int>(HASHES.size()));
    writer.write(HASHES.substr(0, static_cast<std::size_t>(run)));
    n -= run;
  }
}

}  // namespace

void write_blanks(BufferedWriter& writer, int n) {
  if (n > 0) writer.fill(' ', static_cast<std::size_t>(n));
}

bool write_aligned(BufferedWriter& writer, std::string_view text, bool number, const SheetField& field) {
  const int length = std::max<int>(field.length, 0);
  // Counted no further than one cell past the length: enough to tell a
  // text that does not fit.
  const TextPrefix fits = first_cells(text, length + 1);
  const bool wider = fits.bytes < text.size() || fits.width > length;
  if (number && wider) {
    write_hashes(writer, length);
    return false;
  }
  if (wider || fits.width == length) {
    const FieldFit fit = fit_field(text, length, field.flags);
    writer.write(text.substr(0, fit.bytes));
    write_blanks(writer, fit.blanks);
    return true;
  }
  const int room = length - fits.width;
  const bool fill = (field.flags & FLAG_FILL) != 0;
  switch (field.format.number.align) {
    case Align::left:
      writer.write(text);
      if (fill) write_blanks(writer, room);
      break;
    case Align::right:
      write_blanks(writer, room);
      writer.write(text);
      break;
    case Align::centre:
      write_blanks(writer, room / 2);
      writer.write(text);
      if (fill) write_blanks(writer, room - room / 2);
      break;
  }
  return true;
}

}  // namespace mivo
