// Report progress on the hint line.
#include "app/report_progress.h"

#include <cstdint>

#include "config/format.h"

namespace mivo {

ReportProgress hint_line_progress(Screen& screen) {
  return [&screen](int position) {
    if (position == REPORT_STARTED) {
      screen.show_hint("Generating");
    } else {
      screen.draw_hint_text(format_text("Generating record #%D", {static_cast<std::int16_t>(position)}));
    }
  };
}

}  // namespace mivo
