// Start-up order, fatal errors and shutdown.
#include "app/app.h"

#include <exception>
#include <new>

#include "app/fatal_error.h"
#include "config/config_reader.h"
#include "config/format.h"
#include "db/open_database.h"
#include "platform/signals.h"

namespace mivo {

// Carries one session from start-up to exit code. run() opens the files, sets the layout and edits
// inside a single try block, so a failure thrown at any depth there unwinds to it and its handler
// picks the ending. Plain errors go through end_with_error(); a signal or a lost terminal goes
// through end_keeping_changes(), which saves the modified sheet first. Both, like a normal end,
// call shutdown() once. workspace_ stays null until open_files() builds it.
App::App(Terminal& term, Platform& platform) : term_(term), platform_(platform) {}

int App::run(const std::vector<std::string>& args) {
  settings_.apply_defaults();
  std::optional<std::string> comspec = platform_.environment("COMSPEC");
  command_interpreter_ = comspec.has_value() && !comspec->empty();
  // Returns without shutdown(), since no terminal was taken that would need releasing.
  if (!term_.init()) {
    platform_.write_error("MIVO_RG: cannot initialise terminal\r\n");
    return 1;
  }
  try {
    open_files(args);
    set_screen_geometry();
    edit();
  } catch (const FatalError& e) {
    // FatalError is not a std::exception, so without its own handler its message would be lost in
    // the catch-all.
    return end_with_error(e.message);
  } catch (const TerminalLost&) {
    return end_keeping_changes("terminal lost", 1);
  } catch (const EndSignal& e) {
    // Signal 15, for example, gives exit code 143.
    return end_keeping_changes(format_text("ended by %S", {signal_name(e.signal)}), 128 + e.signal);
  } catch (const std::bad_alloc&) {
    // Must stand before the std::exception handler, which would otherwise catch bad_alloc too.
    return end_with_error("out of memory");
  } catch (const std::exception& e) {
    return end_with_error(e.what());
  } catch (...) {
    return end_with_error("unexpected failure");
  }
  shutdown();
  return 0;
}

int App::end_with_error(std::string_view message) {
  // The terminal is cleared and released first; text written earlier would be wiped with the
  // screen.
  shutdown();
  platform_.write_error("MIVO_RG: ");
  platform_.write_error(message);
  platform_.write_error("\r\n");
  return 1;
}

int App::end_keeping_changes(std::string_view reason, int exit_code) {
  // Saving comes before shutdown() closes the records; its result line is held back until the
  // terminal is released.
  std::string kept = keep_unsaved_changes();
  shutdown();
  platform_.write_error("MIVO_RG: ");
  platform_.write_error(reason);
  platform_.write_error("\r\n");
  platform_.write_error(kept);
  return exit_code;
}

std::string App::keep_unsaved_changes() {
  // The workspace is null when start-up ended before it was built.
  if (!workspace_ || !workspace_->sheet.modified) return "";
  Sheet& sheet = workspace_->sheet;
  // A field that floats is kept where it was picked up when it was moved;
  // a floating copy is left out, its original being on the sheet.
  if (SheetField* floating = sheet.floating) {
    if (std::optional<Editor::Origin> from = workspace_->editor.moved_floating_from()) {
      floating->column = from->column;
      floating->line = from->line;
      // The old column and line must be back in the field before it is linked at that line.
      sheet.link_field(floating->line, floating);
    }
    sheet.floating = nullptr;
  }
  SheetStore& store = workspace_->store;
  Outcome kept = store.keep_unsaved();
  if (!kept) return format_text("MIVO_RG: unsaved changes lost: %S\r\n", {kept.message()});
  return format_text("MIVO_RG: unsaved changes kept in %S\r\n", {store.unsaved_file_name()});
}

void App::open_files(const std::vector<std::string>& args) {
  if (args.size() != 2) throw FatalError{"Usage: mivo_rg database config-file"};
  const std::string& base = args[0];
  if (!read_config(platform_.files(), args[1], settings_)) throw FatalError{"error in config file"};

  Files& files = platform_.files();
  DatabaseSnapshot opened;
  // An Outcome is true on success, so !failed is the failure branch despite the name.
  if (Outcome failed = open_database(files, base, catalogue_, records_, &opened); !failed) {
    throw FatalError{std::string(failed.message())};
  }

  workspace_ =
      std::make_unique<Workspace>(term_, platform_, settings_, catalogue_, records_, base, command_interpreter_);
  workspace_->opened_database = opened;
  // Changes a signal ended last time come back as sheets of their own.
  Outcome recovered = workspace_->store.bring_back_unsaved();
  workspace_->screen.show_outcome(workspace_->store.scan_sheet_names().message());
  workspace_->screen.show_outcome(recovered.message());
}

void App::set_screen_geometry() {
  Screen& screen = workspace_->screen;
  screen.set_layout(settings_.number(NumberSetting::zoom_mode) != 0);
  screen.clear_screen();
}

void App::edit() {
  // The editor has an empty sheet to start from before the start-up load is tried.
  workspace_->sheet.start_empty_sheet();
  workspace_->screen.show_outcome(workspace_->store.load_sheet_at_start().message());
  workspace_->editor.run_editor();
}

void App::shutdown() {
  records_.close();
  term_.set_attribute(0x07);
  term_.clear();
  term_.release();
}

}  // namespace mivo
