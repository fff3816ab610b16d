// Field operations on the current sheet.
#include "sheet/sheet.h"

namespace mivo {
namespace {

bool lies_in(int x, const SheetField& p) { return p.column <= x && x < p.column + p.length; }

}  // namespace

Sheet::Sheet(Screen& screen, const Catalogue& catalogue) : screen_(screen), catalogue_(catalogue) {}

void Sheet::start_empty_sheet() {
  pool_.clear();
  lines_.fill(nullptr);
  floating = nullptr;
  cursor_column = cursor_line = top_line = left_column = 0;
  settings = SheetSettings{};
  modified = false;
}

SheetField* Sheet::create_field(std::int16_t column, std::int16_t line, bool link) {
  SheetField* field = pool_.new_field();
  if (field == nullptr) {
    screen_.show_message("Not enough memory for new field");
    return nullptr;
  }
  field->column = column;
  field->line = line;
  field->kind = FIELD_LITERAL;
  field->text = nullptr;
  field->length = 0;
  field->flags = screen_.settings().number(NumberSetting::rg_default_flags);
  field->next = nullptr;
  if (link) link_field(line, field);
  return field;
}

void Sheet::link_field(std::int16_t line, SheetField* field) {
  if (line < 0 || line >= SHEET_LINES) return;
  field->next = lines_[static_cast<std::size_t>(line)];
  lines_[static_cast<std::size_t>(line)] = field;
  modified = true;
}

SheetField* Sheet::unlink_field(SheetField* field) {
  if (field != nullptr && field->line >= 0 && field->line < SHEET_LINES) {
    for (SheetField** p = &lines_[static_cast<std::size_t>(field->line)]; *p != nullptr; p = &(*p)->next) {
      if (*p != field) continue;
      *p = field->next;
      field->next = nullptr;
      modified = true;
      return field;
    }
  }
  screen_.show_message("OOPS! Failed to unlink field!");
  return nullptr;
}

void Sheet::discard_field(SheetField* field, bool unlink_first) {
  if (field == nullptr) return;
  if (unlink_first && unlink_field(field) == nullptr) return;
  if (field->kind == FIELD_LITERAL && field->text != nullptr) pool_.free_text(field->text);
  if (floating == field) floating = nullptr;
  pool_.free_field(field);
  modified = true;
}

const char* Sheet::keep_text(std::string_view text) {
  const char* copy = pool_.keep_text(text);
  if (copy == nullptr) screen_.show_message("Not enough memory to save string");
  return copy;
}

void Sheet::release_text(const char* text) {
  if (text != nullptr) pool_.free_text(text);
}

const char* Sheet::find_catalogue_name(const char* name) const { return catalogue_.find_name(name); }

SheetField* Sheet::copy_field(const SheetField& field) {
  SheetField* copy = create_field(field.column, field.line, false);
  if (copy == nullptr) return nullptr;
  copy->kind = field.kind;
  copy->length = field.length;
  copy->flags = field.flags;
  copy->text = field.text;
  if (field.kind == FIELD_LITERAL && field.text != nullptr) {
    copy->text = keep_text(field.text);
    if (copy->text == nullptr) {
      // A literal with a length but no text must not exist.
      pool_.free_field(copy);
      return nullptr;
    }
  }
  modified = true;
  return copy;
}

int Sheet::field_room(const SheetField& field) const {
  int limit = settings.width;
  for (const SheetField* p = line_list(field.line); p != nullptr; p = p->next) {
    if (p->column > field.column && p->column < limit) limit = p->column;
  }
  return limit;
}

SheetField* Sheet::field_at(int column, int line) const {
  for (SheetField* p = line_list(line); p != nullptr; p = p->next) {
    if (lies_in(column, *p)) return p;
  }
  return nullptr;
}

bool Sheet::spans_overlap(const SheetField* list, const SheetField& f) {
  if (f.length <= 0) return false;
  int last = f.column + f.length - 1;
  for (const SheetField* p = list; p != nullptr; p = p->next) {
    if (lies_in(f.column, *p) || lies_in(last, *p) || lies_in(p->column, f)) return true;
  }
  return false;
}

SheetField* Sheet::line_list(int line) const {
  if (line < 0 || line >= SHEET_LINES) return nullptr;
  return lines_[static_cast<std::size_t>(line)];
}

}  // namespace mivo
