// The report disposition menu, the outside programs and saving under another name.
#include "app/report_disposition.h"

#include <algorithm>
#include <array>

#include "platform/keys.h"
#include "text/text_cells.h"
#include "ui/popup_menu.h"
#include "ui/prompt.h"

namespace mivo {
namespace {

const std::array<MenuItem, 4> ITEMS{{
    {'v', "View           [V]"},
    {'s', "Save to file   [S]"},
    {'p', "Print          [P]"},
    {'f', "Forget it      [F]"},
}};

constexpr std::size_t FILE_NAME_CAPACITY = 256;  // 255 bytes
// The label before the file-name prompt, and the cells it and a blank take.
constexpr std::string_view FILE_LABEL = "File:";
constexpr int FILE_LABEL_CELLS = 6;
// The menu's place, 9 columns left of the centre and centred as a pop-up of 4
// rows, is the program's own; its box is 6 rows high.
constexpr int LEFT_OF_CENTRE = 9;
constexpr int CENTRED_AS_ROWS = 4;
constexpr int BOX_ROWS = 6;

}  // namespace

void ReportDisposition::run(const std::string& report_name) {
  const PopupMenu menu{"Report complete. And now?",
                       centred_popup(screen_.geometry(), LEFT_OF_CENTRE, CENTRED_AS_ROWS), BOX_ROWS};
  int choice = run_popup_menu(screen_, view_.repaint(), menu, ITEMS);
  const Settings& settings = screen_.settings();
  switch (choice) {
    case 0: run_report_command(settings.text(TextSetting::rg_view_command), report_name); break;
    case 1: save_report_as(report_name); break;
    case 2: run_report_command(settings.text(TextSetting::rg_print_command), report_name); break;
    default: screen_.show_message("Report kept in .rpt file"); break;
  }
}

void ReportDisposition::run_report_command(const std::string& command, const std::string& report_name) {
  Terminal& term = screen_.term();
  term.set_attribute(0x07);
  term.clear();
  term.suspend();
  std::string argument = report_name;
  if (command_interpreter_) std::replace(argument.begin(), argument.end(), '/', '\\');
  // The configured text is the program's path as it stands: no shell, no
  // search of PATH, and the report name as its one argument.
  int result = platform_.run_program(command, {argument});
  term.resume();
  screen_.clear_screen();
  // When a signal ended the program meanwhile, it ends here, before a failure
  // is reported for the program it ended.
  term.refresh();
  if (result != 0) screen_.show_message("Command failed -- check config");
}

void ReportDisposition::save_report_as(const std::string& report_name) {
  const Geometry& g = screen_.geometry();
  Terminal& term = screen_.term();
  // What the prompt's buffer holds of the name, cut between characters.
  std::string text = report_name.size() < FILE_NAME_CAPACITY
                         ? report_name
                         : report_name.substr(0, cell_start(report_name, FILE_NAME_CAPACITY - 1));
  screen_.clear_message();
  int indent = sheet_.settings.indent;
  term.set_attribute(screen_.settings().colour(ColourSetting::background));
  put_clipped(term, indent, g.status_row(), FILE_LABEL);
  // The prompt is as wide as the sheet less the label, cut at the screen's
  // edge; with no cell left it does not open.
  int column = std::max(indent + FILE_LABEL_CELLS, 0);
  int width = std::min(sheet_.settings.width - FILE_LABEL_CELLS, Terminal::COLUMNS - column);
  if (width < 1) return;
  int key = run_prompt(term, {column, g.status_row()}, {width, static_cast<int>(FILE_NAME_CAPACITY)}, text,
                       STANDARD_END_KEYS, screen_.menu_colors(), screen_.help());
  if (key == KEY_ESC || key < 0 || text == report_name) return;
  std::string target = report_target_name(text);
  if (target == report_name) return;
  // Only a regular file of the user's own is replaced; a link, a FIFO, a
  // device, a folder or another user's file at the name stays as it is.
  Files& files = platform_.files();
  FileStatus there = files.status(target);
  bool replaceable = !there.link && (there.kind == FileKind::none || (there.kind == FileKind::regular && there.own));
  // Over the target without removing it first, so that on a failure both
  // stay as they were; onto another filesystem as a copy.
  if (!replaceable || !files.move(report_name, target)) screen_.show_message("Failed to save file");
}

std::string report_target_name(std::string_view typed) {
  std::size_t last = typed.rfind('/');
  std::size_t name_start = last == std::string_view::npos ? 0 : last + 1;
  return std::string(typed.substr(0, typed.find('.', name_start))) + ".rpt";
}

}  // namespace mivo
