// The main menu: the one place that reaches every command.
#pragma once

#include <functional>

#include "sheet/sheet_view.h"
#include "ui/screen.h"

namespace mivo {

// What each entry of the main menu runs.
struct MainMenuCommands {
  std::function<void()> load_sheet;
  std::function<void()> save_sheet;
  std::function<void()> print_report;
  std::function<void()> setup_sheet;
  std::function<void()> erase_fields;
  std::function<void()> new_sheet;
  std::function<void()> remove_sheet;
};

class MainMenu {
 public:
  MainMenu(Screen& screen, SheetView& view, MainMenuCommands commands)
      : screen_(screen), view_(view), commands_(std::move(commands)) {}

  // Runs one command; true when the user chose to quit.
  bool run();

 private:
  Screen& screen_;
  SheetView& view_;
  MainMenuCommands commands_;
};

}  // namespace mivo
