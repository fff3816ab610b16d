// The application: start-up in its fixed order, the editing session, shutdown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "db/catalogue.h"
#include "db/records.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "report/main_menu.h"
#include "report/report_disposition.h"
#include "report/report_generator.h"
#include "sheet/editor.h"
#include "sheet/field_dialogs.h"
#include "sheet/sheet.h"
#include "sheet/sheet_view.h"
#include "store/questions.h"
#include "store/sheet_commands.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "ui/screen.h"

namespace mivo {

// Names formed from the command line.
struct FileNames {
  std::string base;      // the database argument, a path without suffix
  std::string config;
  std::string sheets;    // "%S.rs"
};

class App {
 public:
  App(Terminal& term, Platform& platform);

  // Runs the program on the command-line words after the program name.
  // Returns the exit code: 0 after a normal end, 1 after a fatal error,
  // 128 and the signal's number after a signal that ends the program.
  int run(const std::vector<std::string>& args);

 private:
  void open_files(const std::vector<std::string>& args);
  void set_screen_geometry();
  void edit();
  void shutdown();
  MainMenuCommands main_menu_commands();
  void print_report();

  Terminal& term_;
  Platform& platform_;
  Settings settings_;
  bool command_interpreter_ = false;
  FileNames names_;
  Catalogue catalogue_;
  RecordAccess records_;
  Screen screen_;
  Sheet sheet_;
  SheetView view_;
  FieldDialogs dialogs_;
  Questions questions_;
  SheetList sheet_list_;
  std::unique_ptr<SheetStore> store_;            // made once the sheets file's name is known
  std::unique_ptr<SheetCommands> sheet_commands_;
  std::unique_ptr<ReportGenerator> report_generator_;
  std::unique_ptr<ReportDisposition> report_disposition_;
  MainMenu main_menu_;
  Editor editor_;
};

}  // namespace mivo
