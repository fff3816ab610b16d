// The current sheet: its fields by line, its settings and the editing position.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "platform/outcome.h"
#include "sheet/field.h"
#include "sheet/field_pool.h"
#include "sheet/sheet_model.h"

namespace mivo {

// A field the sheet made or found, or the failure whose message tells the
// user why there is none.
using FieldMade = Result<SheetField*>;
// A text kept in the pool, or the failure whose message tells the user why
// it was not.
using TextKept = Result<const char*>;

// The model of the current sheet, the operations that change it, and where
// it is being edited.
class Sheet : public SheetModel {
 public:
  // New fields take the default flags (the rg-default-flags setting);
  // database names come from the catalogue.
  Sheet(const Catalogue& catalogue, std::int16_t default_flags);
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Empties the pool and every line; default settings, position 0, not modified.
  void start_empty_sheet();

  // A new literal at (column, line) with no text, length 0 and the default
  // flags, linked at the front of its line when link is true. A failure,
  // "Not enough memory for new field", when the pool is full.
  FieldMade create_field(std::int16_t column, std::int16_t line, bool link);
  // Puts the field at the front of the list of the line.
  void link_field(std::int16_t line, SheetField* field);
  // Takes this very record out of the list of its own line; a failure,
  // "OOPS! Failed to unlink field!", when it is not there.
  FieldMade unlink_field(SheetField* field);
  // Releases the field (and a literal's text), unlinking it first when
  // asked; done once the field is gone. A field to be unlinked that is not
  // in its line's list stays, and the failure is unlink_field's.
  Outcome discard_field(SheetField* field, bool unlink_first);
  // A copy of the text in the pool; a failure, "Not enough memory to save
  // string", when the pool is full.
  TextKept keep_text(std::string_view text);
  // Gives a text kept with keep_text back to the pool.
  void release_text(const char* text);
  // The catalogue's own name equal to this one, or nullptr.
  const char* find_catalogue_name(const char* name) const;
  // An unlinked copy; a literal's copy owns a copy of the text. The pool's
  // failure when the copy cannot be made whole.
  FieldMade copy_field(const SheetField& field);

  // The end of the room available to the field: the first column of the
  // nearest field starting right of it on its line, or the sheet width.
  int field_room(const SheetField& field) const;
  // The first field of the line's list whose columns contain the column.
  SheetField* field_at(int column, int line) const;
  // True when the candidate overlaps a field of the list.
  static bool spans_overlap(const SheetField* list, const SheetField& candidate);

  // The first field of a line's list (nullptr for an empty or invalid line).
  SheetField* line_list(int line) const;
  bool line_is_empty(int line) const { return line_list(line) == nullptr; }
  std::size_t pool_used() const { return fields.pool_.used(); }

  // The settings, fields and report layout alone, as a value to keep and
  // compare.
  const SheetModel& model() const { return *this; }
  // Puts the model's settings, fields and layout in place of the sheet's own. No
  // field floats afterwards; the position, the name and the modified flag
  // stay as they are.
  void restore(const SheetModel& model);

  std::int16_t cursor_column = 0;
  std::int16_t cursor_line = 0;
  std::int16_t top_line = 0;     // first sheet line shown in the window
  std::int16_t left_column = 0;  // first sheet column shown
  SheetField* floating = nullptr;  // a field picked up, in no list
  bool modified = false;
  std::string name = "*default*";  // the name the sheet is stored under

 private:
  const Catalogue& catalogue_;
  std::int16_t default_flags_;
};

}  // namespace mivo
