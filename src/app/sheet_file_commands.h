// The main menu's commands on the sheets file: load, save, new and remove.
#pragma once

#include "sheet/sheet.h"
#include "sheet/sheet_commands.h"
#include "sheet/sheet_history.h"
#include "sheet/sheet_view.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "ui/screen.h"

namespace mivo {

// Each runs the store and shows its messages; none waits for a key after one.
// A sheet loaded or made, and a sheet removed, start the sheet's history
// anew; a store tells it what the sheets file holds.
class SheetFileCommands {
 public:
  SheetFileCommands(Screen& screen, Sheet& sheet, SheetView& view, SheetList& list, SheetStore& store,
                    SheetCommands& sheet_commands, SheetHistory& history)
      : screen_(screen),
        sheet_(sheet),
        view_(view),
        list_(list),
        store_(store),
        sheet_commands_(sheet_commands),
        history_(history) {}

  // Lets the user choose a sheet from the list and loads it.
  void load_sheet();
  // Stores the current sheet under its name.
  void save_sheet();
  // Asks for a new name and stores the sheet, copied or cleared, under it.
  // When the store fails, the name is not listed and the sheet counts as
  // modified.
  void new_sheet();
  // Drops a chosen sheet, other than the one being edited, from the file.
  void remove_sheet();

 private:
  Screen& screen_;
  Sheet& sheet_;
  SheetView& view_;
  SheetList& list_;
  SheetStore& store_;
  SheetCommands& sheet_commands_;
  SheetHistory& history_;
};

}  // namespace mivo
