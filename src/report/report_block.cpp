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
    // A fixed height counts from the sheet's top line and keeps blank lines; the clamp keeps the
    // fill below inside its array.
    end = std::clamp<int>(sheet.settings.page_size, 0, SHEET_LINES);
  }
  std::array<int, SHEET_LINES> lines{};
  for (int i = first; i < end; ++i) lines[static_cast<std::size_t>(i - first)] = i;
  gather_lines(sheet, catalogue, std::span<const int>(lines.data(), static_cast<std::size_t>(end - first)), true);
}

bool is_empty_value(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Entries keep pointers to the sheet's own fields, so the sheet must stay unchanged while they are
// in use.
void ReportBlock::gather_lines(const Sheet& sheet, const Catalogue& catalogue, std::span<const int> lines,
                               bool body) {
  line_count_ = static_cast<int>(std::min<std::size_t>(lines.size(), SHEET_LINES));
  fields_.clear();
  hides_ = {};
  hides_any_ = false;
  width_ = 0;
  for (int i = 0; i < line_count_; ++i) {
    std::size_t start = fields_.size();
    // All lines share fields_; line i owns the entries from starts_[i] up to starts_[i + 1].
    starts_[static_cast<std::size_t>(i)] = start;
    const int line = lines[static_cast<std::size_t>(i)];
    bool database_field = false;
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      database_field = database_field || f->kind == FIELD_DATABASE;
      width_ = std::max(width_, f->column + std::max<int>(f->length, 0));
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
    // A line without a database field has nothing that could be empty: it is never left out.
    const bool hides = body && database_field && sheet.layout.hide_empty[static_cast<std::size_t>(line)];
    // hide_empty goes by sheet line, hides_ by place in the block; the two differ when the block
    // starts below the sheet's top.
    hides_[static_cast<std::size_t>(i)] = hides;
    hides_any_ = hides_any_ || hides;
  }
  // This closing bound lets fields() find the end of the last line.
  starts_[static_cast<std::size_t>(line_count_)] = fields_.size();
}

// Only database fields count: a line whose label has text is still hidden when all its database
// values are blank.
bool ReportBlock::hidden(int i, const FieldValues& values) const {
  if (!hides_[static_cast<std::size_t>(i)]) return false;
  for (const BlockField& entry : fields(i)) {
    if (entry.field->kind != FIELD_DATABASE) continue;
    // A field the catalogue lacks is printed, and fails there.
    if (entry.catalogue_field < 0) return false;
    if (!is_empty_value(values.values[static_cast<std::size_t>(entry.catalogue_field)])) return false;
  }
  return true;
}

int ReportBlock::shown_lines(const FieldValues& values) const {
  if (!hides_any_) return line_count_;
  int shown = 0;
  for (int i = 0; i < line_count_; ++i) shown += hidden(i, values) ? 0 : 1;
  return shown;
}

// The view holds until the next gathering refills fields_.
std::span<const BlockField> ReportBlock::fields(int i) const {
  std::size_t begin = starts_[static_cast<std::size_t>(i)];
  std::size_t end = starts_[static_cast<std::size_t>(i) + 1];
  return {fields_.data() + begin, end - begin};
}

}  // namespace mivo
