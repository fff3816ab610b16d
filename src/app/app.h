// The application: start-up in its fixed order, the editing session, shutdown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace.h"
#include "config/settings.h"
#include "db/catalogue.h"
#include "db/records.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace mivo {

class App {
 public:
  App(Terminal& term, Platform& platform);

  // Runs the program on the command-line words after the program name.
  // Returns the exit code: 0 after a normal end, 1 after a fatal error (an
  // exception of any kind included: the terminal is always given back), 128
  // and the signal's number after a signal that ends the program.
  int run(const std::vector<std::string>& args);

 private:
  void open_files(const std::vector<std::string>& args);
  void set_screen_geometry();
  void edit();
  void shutdown();
  // Shuts down and writes "MIVO_RG: " and the message to standard error; the exit code 1.
  int end_with_error(std::string_view message);
  // The same for a signal or the loss of the terminal, after keeping the
  // current sheet's unsaved changes, with the line that says where they went.
  int end_keeping_changes(std::string_view reason, int exit_code);
  // When a signal or the loss of the terminal ends the program with the
  // current sheet modified, keeps it in the unsaved file; the line for
  // standard error that says where it went, or that it was lost.
  std::string keep_unsaved_changes();

  Terminal& term_;
  Platform& platform_;
  Settings settings_;
  bool command_interpreter_ = false;
  Catalogue catalogue_;
  RecordAccess records_;
  std::unique_ptr<Workspace> workspace_;  // made once the configuration and the database are read
};

}  // namespace mivo
