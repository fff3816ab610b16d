// What happens to a report once it is written: view, save under another name, print, or keep.
#pragma once

#include <string>
#include <string_view>

#include "edit/sheet_view.h"
#include "platform/platform.h"
#include "sheet/sheet.h"
#include "ui/screen.h"

namespace mivo {

// The name Save to file moves the report to: the typed path with its last
// part cut at its first ".", then ".rpt" ("letters.txt" gives "letters.rpt",
// "./june" "./june.rpt", "archive.old/monthly" "archive.old/monthly.rpt").
std::string report_target_name(std::string_view typed);

class ReportDisposition {
 public:
  // command_interpreter: the environment names a command interpreter, whose
  // programs want "\" between the parts of a file name.
  ReportDisposition(Screen& screen, Platform& platform, const Sheet& sheet, SheetView& view, bool command_interpreter)
      : screen_(screen), platform_(platform), sheet_(sheet), view_(view), command_interpreter_(command_interpreter) {}

  // Offers View, Save to file, Print and Forget it, and does the one chosen.
  void run(const std::string& report_name);
  // Runs the configured program on the report, on a cleared screen.
  void run_report_command(const std::string& command, const std::string& report_name);
  // Moves the report to a name the user types, with ".rpt" as its suffix.
  void save_report_as(const std::string& report_name);

 private:
  Screen& screen_;
  Platform& platform_;
  const Sheet& sheet_;
  SheetView& view_;
  bool command_interpreter_;
};

}  // namespace mivo
