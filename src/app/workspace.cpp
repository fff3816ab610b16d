// Wiring the objects of an editing session, and printing a report from it.
#include "app/workspace.h"

#include <utility>

#include "app/report_progress.h"
#include "db/database_files.h"

namespace mivo {
namespace {

// What Print report says when the tag file's extension is not the one of
// the table and index beside it: only positions 1 to 511 are printed.
constexpr std::string_view TAGS_PAST_TABLE_IGNORED = "Tags past 511 ignored -- tag file or index changed";
constexpr std::string_view REOPENED_TAGS_PAST_TABLE_IGNORED = "Database opened again -- tags past 511 ignored";

MainMenuCommands commands_of(Workspace& w) {
  MainMenuCommands commands;
  commands.load_sheet = [&w] { w.file_commands.load_sheet(); };
  commands.save_sheet = [&w] { w.file_commands.save_sheet(); };
  commands.print_report = [&w] { w.print_report(); };
  commands.setup_sheet = [&w] { w.sheet_commands.setup_sheet(); };
  commands.erase_fields = [&w] { w.sheet_commands.erase_fields(); };
  commands.new_sheet = [&w] { w.file_commands.new_sheet(); };
  commands.remove_sheet = [&w] { w.file_commands.remove_sheet(); };
  commands.report_layout = [&w] { w.layout_dialogs.report_layout(); };
  return commands;
}

}  // namespace

Workspace::Workspace(Terminal& term, Platform& platform, const Settings& settings, const Catalogue& catalogue,
                     RecordAccess& records, std::string base, bool command_interpreter)
    : platform(platform),
      settings(settings),
      catalogue(catalogue),
      records(records),
      base(std::move(base)),
      screen(term, settings),
      sheet(catalogue, settings.number(NumberSetting::rg_default_flags)),
      view(screen, sheet),
      dialogs(screen, sheet, view, catalogue),
      layout_dialogs(screen, sheet, catalogue),
      sheet_commands(screen, sheet, view),
      store(platform.files(), sheet, sheet_list, sheets_file_name(this->base), database_files(this->base).database),
      file_commands(screen, sheet, view, sheet_list, store, sheet_commands, history),
      report_generator(platform.files(), sheet, catalogue, records),
      report_disposition(screen, platform, sheet, view, command_interpreter),
      main_menu(screen, view.repaint(), commands_of(*this)),
      editor(screen, sheet, view, dialogs, layout_dialogs, history, [this] { return main_menu.run(); },
             MAIN_MENU_HELP) {}

void Workspace::print_report() {
  // The database opened again, when another program changed it, or nothing
  // printed and why.
  Outcome reopened = reopen_if_changed(platform.files(), base, catalogue, records, opened_database);
  if (!reopened) {
    screen.show_message(reopened.message());
    return;
  }
  if (records.tag_extension() == TagExtension::ignored) {
    screen.show_message(reopened.message().empty() ? TAGS_PAST_TABLE_IGNORED : REOPENED_TAGS_PAST_TABLE_IGNORED);
  } else {
    screen.show_outcome(reopened.message());
  }
  Outcome outcome =
      report_generator.generate_report(base, report_line_end(settings), hint_line_progress(screen, platform));
  // Done: shown while the disposition menu is open, the note that the report
  // is whole but some of its numbers show as "#". A report that stopped part
  // way tells that too after its failure.
  screen.show_outcome(outcome.message());
  if (outcome) {
    report_disposition.run(report_file_name(base));
  } else {
    screen.show_outcome(too_long_message(report_generator.values_too_long()));
  }
}

}  // namespace mivo
