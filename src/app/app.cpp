// Start-up order, fatal errors and shutdown.
#include "app/app.h"

#include <exception>

#include "app/fatal_error.h"
#include "app/report_progress.h"
#include "config/config_reader.h"
#include "config/format.h"

namespace mivo {

App::App(Terminal& term, Platform& platform)
    : term_(term),
      platform_(platform),
      screen_(term_, settings_),
      sheet_(catalogue_, settings_.number(NumberSetting::rg_default_flags)),
      view_(screen_, sheet_),
      dialogs_(screen_, sheet_, view_, catalogue_),
      sheet_commands_(screen_, sheet_, view_),
      main_menu_(screen_, view_.repaint(), main_menu_commands()),
      editor_(screen_, sheet_, view_, dialogs_, [this] { return main_menu_.run(); }) {}

MainMenuCommands App::main_menu_commands() {
  MainMenuCommands commands;
  commands.load_sheet = [this] { file_commands_->load_sheet(); };
  commands.save_sheet = [this] { file_commands_->save_sheet(); };
  commands.print_report = [this] { print_report(); };
  commands.setup_sheet = [this] { sheet_commands_.setup_sheet(); };
  commands.erase_fields = [this] { sheet_commands_.erase_fields(); };
  commands.new_sheet = [this] { file_commands_->new_sheet(); };
  commands.remove_sheet = [this] { file_commands_->remove_sheet(); };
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
  }
  shutdown();
  return 0;
}

void App::open_files(const std::vector<std::string>& args) {
  if (args.size() != 2) throw FatalError{"Usage: mivo_rg database config-file"};
  names_.base = args[0];
  names_.config = args[1];
  if (read_config(platform_.files(), names_.config, settings_) != 0) throw FatalError{"error in config file"};
  sheet_.set_default_flags(settings_.number(NumberSetting::rg_default_flags));
  names_.database = format_text("%S.db", {names_.base});
  names_.sheets = format_text("%S.rs", {names_.base});

  Files& files = platform_.files();
  std::unique_ptr<File> database = files.open_read(names_.database);
  if (!database) throw FatalError{"could not open database"};
  auto& header = catalogue_.header();
  if (read_fully(*database, header.data(), header.size()) < header.size()) throw FatalError{"corrupt database"};
  if (!catalogue_.build()) throw FatalError{"corrupt database"};

  std::unique_ptr<File> index = files.open_read(format_text("%S.x", {names_.base}));
  if (!index) throw FatalError{"missing index"};
  records_.attach(std::move(database), std::move(index));

  std::unique_ptr<File> tag_file = files.open_read(format_text("%S.tg", {names_.base}));
  if (!tag_file) throw FatalError{"missing tag file"};
  auto& tags = records_.tags();
  std::size_t got = read_fully(*tag_file, tags.data(), tags.size());
  tag_file->close();
  if (got < tags.size()) throw FatalError{"invalid tag file"};

  store_ = std::make_unique<SheetStore>(files, sheet_, sheet_list_, names_.sheets);
  file_commands_ =
      std::make_unique<SheetFileCommands>(screen_, sheet_, view_, sheet_list_, *store_, sheet_commands_);
  screen_.show_outcome(store_->scan_sheet_names().message);
  report_generator_ = std::make_unique<ReportGenerator>(files, sheet_, catalogue_, records_);
  report_disposition_ =
      std::make_unique<ReportDisposition>(screen_, platform_, sheet_, view_, command_interpreter_);
}

void App::print_report() {
  const LineEnd line_end = settings_.number(NumberSetting::rg_add_cr) != 0 ? LineEnd::cr_lf : LineEnd::lf;
  ReportOutcome outcome = report_generator_->generate_report(names_.base, line_end, hint_line_progress(screen_));
  screen_.show_outcome(outcome.message);
  if (outcome.result == ReportResult::complete) report_disposition_->run(outcome.report_name);
}

void App::set_screen_geometry() {
  screen_.set_geometry(Geometry::for_zoom(settings_.number(NumberSetting::zoom_mode) != 0));
  screen_.clear_screen();
}

void App::edit() {
  sheet_.start_empty_sheet();
  screen_.show_outcome(store_->load_sheet_at_start().message);
  editor_.run_editor();
}

void App::shutdown() {
  records_.close();
  term_.set_attribute(0x07);
  term_.clear();
  term_.release();
}

}  // namespace mivo
