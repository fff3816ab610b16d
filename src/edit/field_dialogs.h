// The dialogs that create a field on an empty cell and change an existing one.
#pragma once

#include "db/catalogue.h"
#include "edit/sheet_view.h"
#include "sheet/sheet.h"
#include "ui/layout.h"
#include "ui/screen.h"

namespace mivo {

// Each step is a small window near the field and can be cancelled with
// Escape; a cancelled step keeps what earlier steps stored.
class FieldDialogs {
 public:
  FieldDialogs(Screen& screen, Sheet& sheet, SheetView& view, const Catalogue& catalogue)
      : screen_(screen), sheet_(sheet), view_(view), catalogue_(catalogue) {}

  // Creates a field at the cell and runs the type, text or name (or what a
  // computed value computes), length and flags steps. The field, or nullptr
  // when a step was cancelled, an empty literal was typed, a computed value
  // has no meaning on the line or the pool is full (the sheet is then as
  // before).
  SheetField* new_field_dialog(std::int16_t column, std::int16_t line);
  // The same steps for an existing field, without the type.
  void edit_field_dialog(SheetField& field);

  bool choose_field_type(SheetField& field);
  // A computed value's value, the database field it takes (the name menu)
  // and what it is taken over, each where the value has one; refused with
  // the model's message where the value has no meaning on the field's line
  // (computed_refusal). False, the field as it was, when a step was
  // cancelled or the value refused.
  bool choose_computed(SheetField& field);
  bool choose_field_name(SheetField& field);
  // A literal's text, for a database field its name, for a computed value
  // choose_computed.
  bool edit_field_text(SheetField& field);
  bool choose_field_length(SheetField& field);
  bool choose_field_flags(SheetField& field);

 private:
  // The sheet's keep_text, its message shown.
  const char* keep_text(std::string_view text);
  // Where the type or flags menu opens beside the field.
  PopupPlace beside(const SheetField& field, const BesideField& rule) const;

  Screen& screen_;
  Sheet& sheet_;
  SheetView& view_;
  const Catalogue& catalogue_;
};

}  // namespace mivo
