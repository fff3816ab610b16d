// The main menu: the program's command dispatcher, the one place that reaches every command.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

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
  std::function<void()> report_layout;
};

// What each entry of the main menu does, a "name\twhat it does" line each.
extern const std::span<const std::string_view> MAIN_MENU_HELP;

class MainMenu {
 public:
  // The menu opens over the sheet window, whose rows it repaints.
  MainMenu(Screen& screen, RepaintRows repaint, MainMenuCommands commands);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // Runs one command; true when the user chose to quit.
  bool run();
  // What F1 in the menu shows: its keys, then what its entries do.
  const HelpPage& help() const { return help_; }

  // What each entry runs; a test of the menu alone may put its own.
  MainMenuCommands commands;

 private:
  Screen& screen_;
  RepaintRows repaint_;
  // F1 in the menu: its keys, then what its entries do.
  std::vector<std::string_view> help_lines_;
  HelpPage help_;
};

}  // namespace mivo
