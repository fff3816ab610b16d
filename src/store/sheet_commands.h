// The main menu's sheet commands: load, new, remove, erase fields, setup.
#pragma once

#include "sheet/sheet.h"
#include "sheet/sheet_view.h"
#include "store/questions.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "ui/screen.h"

namespace mivo {

class SheetCommands {
 public:
  SheetCommands(Screen& screen, Sheet& sheet, SheetView& view, SheetList& list, SheetStore& store,
                Questions& questions)
      : screen_(screen), sheet_(sheet), view_(view), list_(list), store_(store), questions_(questions) {}

  // Lets the user choose a sheet from the list and loads it.
  void load_sheet();
  // Stores the current sheet under its name.
  void save_sheet() { screen_.show_outcome(store_.store_current().message); }
  // Asks for a new name and stores the sheet, copied or cleared, under it.
  void new_sheet();
  // Drops a chosen sheet, other than the one being edited, from the file.
  void remove_sheet();
  // Clears every field and setting of the sheet once the user agrees.
  void erase_fields();
  // The "Sheet Setup" form: indent, width, spacing, page size, repeat records.
  void setup_sheet();

 private:
  // Clears the screen and draws the edge bars after the settings went back
  // to their defaults: the sheet's area moved, and what the old indent and
  // width showed outside it would stay otherwise.
  void clear_for_new_settings() { view_.draw_frame(); }

  Screen& screen_;
  Sheet& sheet_;
  SheetView& view_;
  SheetList& list_;
  SheetStore& store_;
  Questions& questions_;
};

}  // namespace mivo
