// Start-up order, fatal errors and shutdown.
#include "app/app.h"

#include <exception>

#include "app/fatal_error.h"
#include "config/config_reader.h"
#include "config/format.h"
#include "db/open_database.h"
#include "platform/signals.h"

namespace mivo {

App::App(Terminal& term, Platform& platform)
    : term_(term),
      platform_(platform),
      screen_(term_, settings_),
      sheet_(screen_, catalogue_),
      view_(screen_, sheet_),
      dialogs_(screen_, sheet_, view_, catalogue_),
      questions_(screen_, sheet_, view_),
      sheet_list_(screen_),
      main_menu_(screen_, view_, main_menu_commands()),
      editor_(screen_, sheet_, view_, dialogs_, main_menu_, questions_) {}

MainMenuCommands App::main_menu_commands() {
  MainMenuCommands commands;
  commands.load_sheet = [this] { sheet_commands_->load_sheet(); };
  commands.save_sheet = [this] { sheet_commands_->save_sheet(); };
  commands.print_report = [this] { print_report(); };
  commands.setup_sheet = [this] { sheet_commands_->setup_sheet(); };
  commands.erase_fields = [this] { sheet_commands_->erase_fields(); };
  commands.new_sheet = [this] { sheet_commands_->new_sheet(); };
  commands.remove_sheet = [this] { sheet_commands_->remove_sheet(); };
  return commands;
}

int App::run(const std::vector<std::string>& args) {
  settings_.apply_defaults();
  std::optional<std::string> comspec = platform_.environment("COMSPEC");
  command_interpreter_ = comspec.has_value() && !comspec->empty();
  if (!term_.init()) {
    platform_.write_error("MIVO_RG: cannot initialise terminal\r\n");
    return 1;
  }
  try {
    open_files(args);
    set_screen_geometry();
    edit();
  } catch (const FatalError& e) {
    shutdown();
    platform_.write_error("MIVO_RG: ");
    platform_.write_error(e.message);
    platform_.write_error("\r\n");
    return 1;
  } catch (const TerminalLost&) {
    shutdown();
    platform_.write_error("MIVO_RG: terminal lost\r\n");
    return 1;
  } catch (const EndSignal& e) {
    shutdown();
    platform_.write_error("MIVO_RG: ended by ");
    platform_.write_error(signal_name(e.signal));
    platform_.write_error("\r\n");
    return 128 + e.signal;
  }
  shutdown();
  return 0;
}

void App::open_files(const std::vector<std::string>& args) {
  if (args.size() != 2) throw FatalError{"Usage: mivo_rg database config-file"};
  names_.base = args[0];
  names_.config = args[1];
  if (read_config(platform_.files(), names_.config, settings_) != 0) throw FatalError{"error in config file"};
  names_.sheets = format_text("%S.rs", {names_.base});

  Files& files = platform_.files();
  if (std::optional<std::string_view> failure = open_database(files, names_.base, catalogue_, records_)) {
    throw FatalError{std::string(*failure)};
  }

  store_ = std::make_unique<SheetStore>(files, screen_, sheet_, sheet_list_, names_.sheets);
  sheet_commands_ = std::make_unique<SheetCommands>(screen_, sheet_, view_, sheet_list_, *store_, questions_);
  store_->scan_sheet_names();
  report_generator_ = std::make_unique<ReportGenerator>(files, screen_, sheet_, catalogue_, records_);
  report_disposition_ =
      std::make_unique<ReportDisposition>(screen_, platform_, sheet_, view_, command_interpreter_);
}

void App::print_report() {
  if (report_generator_->generate_report(names_.base) == ReportGenerator::Outcome::complete) {
    report_disposition_->report_disposition(report_generator_->report_name());
  }
}

void App::set_screen_geometry() {
  screen_.set_geometry(Geometry::for_zoom(settings_.number("zoom-mode") != 0));
  screen_.clear_screen();
}

void App::edit() {
  sheet_.start_empty_sheet();
  store_->load_sheet_at_start();
  editor_.run_editor();
}

void App::shutdown() {
  records_.close();
  term_.set_attribute(0x07);
  term_.clear();
  term_.release();
}

}  // namespace mivo
