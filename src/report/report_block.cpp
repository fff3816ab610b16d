// Choosing and ordering the sheet lines a report record writes.
#include "report/report_block.h"

#include <algorithm>

#include "text/characters.h"

namespace mivo {

FieldFit fit_field(std::string_view value, int length, std::int16_t flags, bool printable_ascii) {
  const bool trim = (flags & FLAG_TRIM) != 0;
  const bool fill = (flags & FLAG_FILL) != 0;
  const std::size_t room = static_cast<std::size_t>(std::max(length, 0));
  // No character takes more cells than it has bytes, so a value of no more
  // bytes than the length is never cut.
  if (!fill && (!trim || value.size() <= room)) return {value.size(), 0};
  // The cells are counted only as far as the length: what lies beyond it
  // is cut, or makes the value too long to be filled.
  TextPrefix fits;
  if (printable_ascii) {
    fits.bytes = std::min(value.size(), room);
    fits.width = static_cast<int>(fits.bytes);
  } else {
    fits = first_cells(value, length);
  }
  const bool whole = fits.bytes == value.size();
  return {trim ? fits.bytes : value.size(), fill && (trim || whole) ? length - fits.width : 0};
}

void ReportBlock::gather(const Sheet& sheet, const Catalogue& catalogue) {
  int first = 0;
  int end = 0;
  if (sheet.settings.repeat_records == 0) {
    for (int line = SHEET_LINES - 1; line >= 0; --line) {
      if (sheet.line_is_empty(line)) continue;
      if (end == 0) end = line + 1;
      first = line;
    }
  } else {
    end = std::clamp<int>(sheet.settings.page_size, 0, SHEET_LINES);
  }
  line_count_ = end - first;

  fields_.clear();
  for (int i = 0; i < line_count_; ++i) {
    std::size_t start = fields_.size();
    starts_[static_cast<std::size_t>(i)] = start;
    for (const SheetField* f = sheet.line_list(first + i); f != nullptr; f = f->next) {
      // Insert after every field whose column is not greater, so equal columns keep list order.
      std::size_t at = fields_.size();
      while (at > start && fields_[at - 1].field->column > f->column) --at;
      BlockField entry{f, -1, {}, {}};
      if (f->kind == FIELD_DATABASE) {
        entry.catalogue_field = catalogue.find_field(f->text);
      } else {
        if (f->text != nullptr) entry.text = f->text;
        entry.literal_fit = fit_field(entry.text, f->length, f->flags);
      }
      fields_.insert(fields_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
  }
  starts_[static_cast<std::size_t>(line_count_)] = fields_.size();
}

std::span<const BlockField> ReportBlock::fields(int i) const {
  std::size_t begin = starts_[static_cast<std::size_t>(i)];
  std::size_t end = starts_[static_cast<std::size_t>(i) + 1];
  return {fields_.data() + begin, end - begin};
}

}  // namespace mivo
