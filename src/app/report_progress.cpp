// Report progress on the hint line.
#include "app/report_progress.h"

#include <cstdint>

#include "config/format.h"

namespace mivo {

// Builds a callback that draws each report position but refreshes the terminal sparingly; the
// screen and platform are held by reference and must outlive it.
ReportProgress hint_line_progress(Screen& screen, const Platform& platform) {
  return [&screen, &platform, shown = std::chrono::milliseconds()](int position) mutable {
    std::chrono::milliseconds now = platform.now();
    if (position == REPORT_STARTED) {
      screen.show_hint("Generating");
    } else {
      screen.draw_hint_text(format_text("Generating record #%D", {static_cast<std::int16_t>(position)}));
      // Returning before `shown` changes measures the interval from the last refresh.
      if (now - shown < PROGRESS_INTERVAL) return;
    }
    shown = now;
    screen.term().refresh();
  };
}

}  // namespace mivo
