// Wiring the objects of an editing session, and printing a report from it.
#include "app/workspace.h"

#include <utility>

#include "app/report_progress.h"
#include "db/database_files.h"
#include "config/format.h"

namespace mivo {
namespace {

// What Print report says when the database on disk is no longer the one opened.
constexpr std::string_view DATABASE_REOPENED = "Database changed by another program -- opened again";
constexpr std::string_view DATABASE_FIELDS_CHANGED = "Database fields changed -- restart mivo_rg to print";
constexpr std::string_view DATABASE_BUSY_MESSAGE = "Database busy: another program is changing it";
constexpr const char* DATABASE_UNREADABLE = "Database changed and cannot be opened: %S";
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
  ReopenOutcome reopened = reopen_if_changed(platform.files(), base, catalogue, records, opened_database);
  switch (reopened.result) {
    case Reopening::unchanged:
      break;
    case Reopening::reopened:
      screen.show_message(records.tag_extension() == TagExtension::ignored ? REOPENED_TAGS_PAST_TABLE_IGNORED
                                                                           : DATABASE_REOPENED);
      break;
    case Reopening::fields_changed:
      screen.show_message(DATABASE_FIELDS_CHANGED);
      return;
    case Reopening::failed:
      screen.show_message(reopened.failure == DATABASE_BUSY ? DATABASE_BUSY_MESSAGE
                                                            : format_text(DATABASE_UNREADABLE, {reopened.failure}));
      return;
  }
  if (reopened.result == Reopening::unchanged && records.tag_extension() == TagExtension::ignored) {
    screen.show_message(TAGS_PAST_TABLE_IGNORED);
  }
  ReportOutcome outcome =
      report_generator.generate_report(base, report_line_end(settings), hint_line_progress(screen, platform));
  screen.show_outcome(outcome.message);
  // Shown while the disposition menu is open: the report is whole, but some
  // of its numbers show as "#".
  screen.show_outcome(too_long_message(outcome.values_too_long));
  if (outcome.result == ReportResult::complete) report_disposition.run(outcome.report_name);
}

}  // namespace mivo
