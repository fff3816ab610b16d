// Wiring the objects of an editing session, and printing a report from it.
#include "app/workspace.h"

#include <utility>

#include "app/report_progress.h"

namespace mivo {
namespace {

MainMenuCommands commands_of(Workspace& w) {
  MainMenuCommands commands;
  commands.load_sheet = [&w] { w.file_commands.load_sheet(); };
  commands.save_sheet = [&w] { w.file_commands.save_sheet(); };
  commands.print_report = [&w] { w.print_report(); };
  commands.setup_sheet = [&w] { w.sheet_commands.setup_sheet(); };
  commands.erase_fields = [&w] { w.sheet_commands.erase_fields(); };
  commands.new_sheet = [&w] { w.file_commands.new_sheet(); };
  commands.remove_sheet = [&w] { w.file_commands.remove_sheet(); };
  return commands;
}

}  // namespace

Workspace::Workspace(Terminal& term, Platform& platform, const Settings& settings, const Catalogue& catalogue,
                     RecordAccess& records, std::string base, bool command_interpreter)
    : platform(platform),
      settings(settings),
      base(std::move(base)),
      screen(term, settings),
      sheet(catalogue, settings.number(NumberSetting::rg_default_flags)),
      view(screen, sheet),
      dialogs(screen, sheet, view, catalogue),
      sheet_commands(screen, sheet, view),
      store(platform.files(), sheet, sheet_list, sheets_file_name(this->base)),
      file_commands(screen, sheet, view, sheet_list, store, sheet_commands),
      report_generator(platform.files(), sheet, catalogue, records),
      report_disposition(screen, platform, sheet, view, command_interpreter),
      main_menu(screen, view.repaint(), commands_of(*this)),
      editor(screen, sheet, view, dialogs, [this] { return main_menu.run(); }) {}

void Workspace::print_report() {
  ReportOutcome outcome =
      report_generator.generate_report(base, report_line_end(settings), hint_line_progress(screen, platform));
  screen.show_outcome(outcome.message);
  // Shown while the disposition menu is open: the report is whole, but some
  // of its numbers show as "#".
  screen.show_outcome(too_long_message(outcome.values_too_long));
  if (outcome.result == ReportResult::complete) report_disposition.run(outcome.report_name);
}

}  // namespace mivo
