// A report's progress as the user sees it, on the hint line.
#pragma once

#include <chrono>

#include "platform/platform.h"
#include "report/report_generator.h"
#include "ui/screen.h"

namespace mivo {

// How often, at most, the progress is brought to the screen while a report
// is written.
constexpr std::chrono::milliseconds PROGRESS_INTERVAL{100};

// "Generating" as the report starts (only with show-hints on), then
// "Generating record #%D" with each record's index position, which shows
// whatever show-hints says. The screen is brought up to date as the report
// starts and then at most every PROGRESS_INTERVAL by the platform's clock;
// a signal that ends the program ends the report there.
ReportProgress hint_line_progress(Screen& screen, const Platform& platform);

}  // namespace mivo
