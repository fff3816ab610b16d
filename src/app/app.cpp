// Start-up order, fatal errors and shutdown.
#include "app/app.h"

#include <exception>

#include "app/fatal_error.h"
#include "config/config_reader.h"
#include "config/format.h"

namespace mivo {

App::App(Terminal& term, Platform& platform) : term_(term), platform_(platform) {}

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
  names_ = file_names(args[0], args[1]);
  if (read_config(platform_.files(), names_.config, settings_) != 0) throw FatalError{"error in config file"};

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

  workspace_ =
      std::make_unique<Workspace>(term_, platform_, settings_, catalogue_, records_, names_, command_interpreter_);
  workspace_->screen.show_outcome(workspace_->store.scan_sheet_names().message);
}

void App::set_screen_geometry() {
  Screen& screen = workspace_->screen;
  screen.set_geometry(Geometry::for_zoom(settings_.number(NumberSetting::zoom_mode) != 0));
  screen.clear_screen();
}

void App::edit() {
  workspace_->sheet.start_empty_sheet();
  workspace_->screen.show_outcome(workspace_->store.load_sheet_at_start().message);
  workspace_->editor.run_editor();
}

void App::shutdown() {
  records_.close();
  term_.set_attribute(0x07);
  term_.clear();
  term_.release();
}

}  // namespace mivo
