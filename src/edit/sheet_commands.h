// The main menu's commands on the sheet in memory, Erase fields and Setup
// sheet, and the question before its changes are lost.
#pragma once

#include "edit/sheet_view.h"
#include "sheet/sheet.h"
#include "ui/screen.h"

namespace mivo {

// True when the sheet is not modified, or the user agrees to lose the changes.
bool confirm_abandon(Screen& screen, SheetView& view, const Sheet& sheet);

class SheetCommands {
 public:
  SheetCommands(Screen& screen, Sheet& sheet, SheetView& view) : screen_(screen), sheet_(sheet), view_(view) {}

  // Clears every field and setting of the sheet once the user agrees.
  void erase_fields();
  // The "Sheet Setup" form: indent, width, spacing, page size, repeat records.
  void setup_sheet();
  // Empties the sheet, then clears the screen and draws the edge bars: the
  // sheet's area moved with its settings, and what the old indent and width
  // showed outside it would stay otherwise.
  void clear_sheet();

 private:
  Screen& screen_;
  Sheet& sheet_;
  SheetView& view_;
};

}  // namespace mivo
