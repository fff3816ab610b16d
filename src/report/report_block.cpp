// Choosing and ordering the sheet lines a report record writes.
#include "report/report_block.h"

#include <algorithm>

namespace mivo {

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
  std::array<int, SHEET_LINES> lines{};
  for (int i = first; i < end; ++i) lines[static_cast<std::size_t>(i - first)] = i;
  gather_lines(sheet, catalogue, std::span<const int>(lines.data(), static_cast<std::size_t>(end - first)));
}

void ReportBlock::gather_lines(const Sheet& sheet, const Catalogue& catalogue, std::span<const int> lines) {
  line_count_ = static_cast<int>(std::min<std::size_t>(lines.size(), SHEET_LINES));
  fields_.clear();
  for (int i = 0; i < line_count_; ++i) {
    std::size_t start = fields_.size();
    starts_[static_cast<std::size_t>(i)] = start;
    for (const SheetField* f = sheet.line_list(lines[static_cast<std::size_t>(i)]); f != nullptr; f = f->next) {
      // Insert after every field whose column is not greater, so equal columns keep list order.
      std::size_t at = fields_.size();
      while (at > start && fields_[at - 1].field->column > f->column) --at;
      BlockField entry{f, -1, {}, {}, is_computed(*f), f->format.formatted()};
      if (f->kind == FIELD_DATABASE || entry.computed) {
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
