// The main menu: the program's command dispatcher, the one place that reaches every command.
#pragma once

#include <functional>

#include "ui/popup_menu.h"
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
  // The menu opens over the sheet window, whose rows it repaints.
  MainMenu(Screen& screen, RepaintRows repaint, MainMenuCommands commands)
      : commands(std::move(commands)), screen_(screen), repaint_(std::move(repaint)) {}

  // Runs one command; true when the user chose to quit.
  bool run();

  // What each entry runs; a test of the menu alone may put its own.
  MainMenuCommands commands;

 private:
  Screen& screen_;
  RepaintRows repaint_;
};

}  // namespace mivo
