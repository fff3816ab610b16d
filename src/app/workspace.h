// The objects of one editing session on one database, wired together. The
// application builds one once start-up has read the configuration and the
// database, and the tests build theirs the same way, so a new collaborator
// is added here and nowhere else.
#pragma once

#include <string>

#include "app/main_menu.h"
#include "app/report_disposition.h"
#include "app/sheet_file_commands.h"
#include "config/settings.h"
#include "db/catalogue.h"
#include "db/open_database.h"
#include "db/records.h"
#include "edit/editor.h"
#include "edit/field_dialogs.h"
#include "edit/layout_dialogs.h"
#include "edit/sheet_commands.h"
#include "edit/sheet_history.h"
#include "edit/sheet_view.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "report/report_generator.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "ui/screen.h"

namespace mivo {

struct Workspace {
  // The session draws on the terminal in the settings' colours, reads and
  // writes files and runs programs through the platform, and reports on the
  // records of the database `base` (a path without suffix), whose sheets
  // file is beside it. command_interpreter: the environment names a
  // command interpreter, whose programs want "\" between the parts of a
  // file name.
  Workspace(Terminal& term, Platform& platform, const Settings& settings, const Catalogue& catalogue,
            RecordAccess& records, std::string base, bool command_interpreter);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // The main menu's Print report: opens the database again when another
  // program has changed it since it was opened, writes the report, its
  // progress on the hint line, and offers what to do with it once it is
  // complete.
  void print_report();

  Platform& platform;
  const Settings& settings;
  const Catalogue& catalogue;
  RecordAccess& records;
  const std::string base;
  // The versions of the database's files that `records` reads; the
  // application puts them here once it has opened the database.
  DatabaseSnapshot opened_database;
  Screen screen;
  Sheet sheet;
  SheetHistory history;
  SheetView view;
  FieldDialogs dialogs;
  LayoutDialogs layout_dialogs;
  SheetCommands sheet_commands;
  SheetList sheet_list;
  SheetStore store;
  SheetFileCommands file_commands;
  ReportGenerator report_generator;
  ReportDisposition report_disposition;
  MainMenu main_menu;
  Editor editor;
};

}  // namespace mivo
