// Field operations on the current sheet.
#include "sheet/sheet.h"

namespace mivo {
namespace {

// Keeps the sheet's fields in singly linked lists, one for each line, with the records and the
// literal texts held in the sheet's own pool. A field is taken from the pool and then linked at
// the front of its line; removal runs the other way, out of the list first and then back to the
// pool. A literal owns its text, so copying a field duplicates that text and discarding the field
// frees it, while other fields only point to theirs. Lookups go through line_list, which turns an
// invalid line into an empty list.
constexpr std::string_view NO_ROOM_FOR_FIELD = "Not enough memory for new field";
constexpr std::string_view NO_ROOM_FOR_TEXT = "Not enough memory to save string";
constexpr std::string_view NOT_IN_ITS_LINE = "OOPS! Failed to unlink field!";

// The end is exclusive: column 5 with length 3 covers 5, 6 and 7, and length 0 covers nothing.
bool lies_in(int x, const SheetField& p) { return p.column <= x && x < p.column + p.length; }

}  // namespace

Sheet::Sheet(const Catalogue& catalogue, std::int16_t default_flags)
    : catalogue_(catalogue), default_flags_(default_flags) {}

void Sheet::start_empty_sheet() {
  // The lists and the floating pointer refer to records of this pool, so they are cleared together
  // with it.
  fields.pool_.clear();
  fields.lists_.fill(nullptr);
  floating = nullptr;
  cursor_column = cursor_line = top_line = left_column = 0;
  settings = SheetSettings{};
  layout = ReportLayout{};
  modified = false;
}

void Sheet::restore(const SheetModel& model) {
  // The record of a field that floats goes with the pool it came from.
  floating = nullptr;
  // The cast selects the base's assignment, as the Sheet's own is deleted. The fields arrive as
  // new records, so pointers to earlier ones must not be used afterwards.
  static_cast<SheetModel&>(*this) = model;
}

FieldMade Sheet::create_field(std::int16_t column, std::int16_t line, bool link) {
  SheetField* field = fields.pool_.new_field();
  if (field == nullptr) return Outcome::failed(NO_ROOM_FOR_FIELD);
  field->column = column;
  field->line = line;
  field->kind = FIELD_LITERAL;
  field->text = nullptr;
  field->length = 0;
  field->flags = default_flags_;
  field->next = nullptr;
  field->format = FieldFormat{};
  if (link) link_field(line, field);
  return field;
}

void Sheet::link_field(std::int16_t line, SheetField* field) {
  // The field's own line member is not set here; unlink_field searches the list that member names,
  // so it must agree with this line.
  if (line < 0 || line >= SHEET_LINES) return;
  field->next = fields.lists_[static_cast<std::size_t>(line)];
  fields.lists_[static_cast<std::size_t>(line)] = field;
  modified = true;
}

FieldMade Sheet::unlink_field(SheetField* field) {
  if (field != nullptr && field->line >= 0 && field->line < SHEET_LINES) {
    // p points at the link that leads to the record, so the first field of a list is taken out
    // just like a later one.
    SheetField** p = &fields.lists_[static_cast<std::size_t>(field->line)];
    for (; *p != nullptr; p = &(*p)->next) {
      if (*p != field) continue;
      *p = field->next;
      field->next = nullptr;
      modified = true;
      return field;
    }
  }
  return Outcome::failed(NOT_IN_ITS_LINE);
}

Outcome Sheet::discard_field(SheetField* field, bool unlink_first) {
  if (field == nullptr) return {};
  if (unlink_first) {
    FieldMade unlinked = unlink_field(field);
    if (!unlinked) return unlinked.outcome();
  }
  if (field->kind == FIELD_LITERAL && field->text != nullptr) fields.pool_.free_text(field->text);
  // Cleared so that floating does not go on pointing at a record the pool has taken back.
  if (floating == field) floating = nullptr;
  fields.pool_.free_field(field);
  modified = true;
  return {};
}

TextKept Sheet::keep_text(std::string_view text) {
  const char* copy = fields.pool_.keep_text(text);
  if (copy == nullptr) return Outcome::failed(NO_ROOM_FOR_TEXT);
  return copy;
}

void Sheet::release_text(const char* text) {
  if (text != nullptr) fields.pool_.free_text(text);
}

const char* Sheet::find_catalogue_name(const char* name) const { return catalogue_.find_name(name); }

FieldMade Sheet::copy_field(const SheetField& field) {
  FieldMade made = create_field(field.column, field.line, false);
  if (!made) return made;
  SheetField* copy = *made;
  copy->kind = field.kind;
  copy->length = field.length;
  copy->flags = field.flags;
  copy->text = field.text;
  copy->format = field.format;
  // The pointer copied above would make two literals own one text, and discarding both would free
  // it twice.
  if (field.kind == FIELD_LITERAL && field.text != nullptr) {
    TextKept kept = keep_text(field.text);
    if (!kept) {
      // A literal with a length but no text must not exist.
      fields.pool_.free_field(copy);
      return kept.outcome();
    }
    copy->text = *kept;
  }
  modified = true;
  return copy;
}

int Sheet::field_room(const SheetField& field) const {
  // For a field at column 10 with others at 20 and 30 on a 72-column sheet the answer is 20; one
  // that also starts at 10 sets no limit.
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
    // The third test finds a field lying wholly inside the candidate: with 10 to 19 against 12 to
    // 13, neither end of the candidate falls in the other.
    if (lies_in(f.column, *p) || lies_in(last, *p) || lies_in(p->column, f)) return true;
  }
  return false;
}

SheetField* Sheet::line_list(int line) const {
  if (line < 0 || line >= SHEET_LINES) return nullptr;
  return fields.lists_[static_cast<std::size_t>(line)];
}

}  // namespace mivo
