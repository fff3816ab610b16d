// A report's progress as the user sees it, on the hint line.
#pragma once

#include "report/report_generator.h"
#include "ui/screen.h"

namespace mivo {

// "Generating" as the report starts (only with show-hints on), then
// "Generating record #%D" with each record's index position, which shows
// whatever show-hints says.
ReportProgress hint_line_progress(Screen& screen);

}  // namespace mivo
