// Report progress on the hint line.
#include "app/report_progress.h"

#include <string>

#include "config/format.h"

namespace mivo {

ReportProgress hint_line_progress(Screen& screen, const Platform& platform) {
  return [&screen, &platform, shown = std::chrono::milliseconds()](int position) mutable {
    std::chrono::milliseconds now = platform.now();
    if (position == REPORT_STARTED) {
      screen.show_hint("Generating");
    } else {
      // Positions run to 65,535, past what a "%D" number holds.
      screen.draw_hint_text(format_text("Generating record #%S", {std::to_string(position)}));
      if (now - shown < PROGRESS_INTERVAL) return;
    }
    shown = now;
    screen.term().refresh();
  };
}

}  // namespace mivo
