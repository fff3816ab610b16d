// Tests for a report's progress on the hint line.
#include "app/report_progress.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/fake_platform.h"
#include "support/memory_terminal.h"

namespace mivo {
namespace {

constexpr int HINT_ROW = 23;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The hint row as the terminal shows it with this text centred on it.
std::string hint_row_with(const std::string& text) {
  int column = 80 / 2 - static_cast<int>(text.size()) / 2;
  return blanks(column) + text + blanks(80 - column - static_cast<int>(text.size())) + "|\n";
}

struct ProgressBench {
  explicit ProgressBench(const char* show_hints) { settings.assign("show-hints", show_hints); }
  MemoryTerminal term;
  Settings settings;
  Screen screen{term, settings};
  test::FakePlatform platform;
  ReportProgress progress = hint_line_progress(screen, platform);
};

TEST(ReportProgressTest, ProgressShowsTheIndexPositionEvenWithHintsOff) {
  ProgressBench b("0");
  b.progress(REPORT_STARTED);
  b.progress(3);
  b.progress(7);
  EXPECT_EQ(b.term.row_text(HINT_ROW), hint_row_with("Generating record #7")) << b.term.dump();
}

TEST(ReportProgressTest, PositionsUpToTheLastADatabaseHasAreShownWhole) {
  for (int position : {32767, 32768, 40000, 65535}) {
    ProgressBench b("0");
    b.progress(REPORT_STARTED);
    b.progress(position);
    EXPECT_EQ(b.term.row_text(HINT_ROW), hint_row_with("Generating record #" + std::to_string(position)))
        << b.term.dump();
  }
}

TEST(ReportProgressTest, TheGeneratingHintFollowsShowHints) {
  const struct {
    const char* show_hints;
    std::string row;
  } cases[] = {
      {"1", hint_row_with("Generating")},
      {"0", blanks(80) + "|\n"},
  };
  for (const auto& c : cases) {
    ProgressBench b(c.show_hints);
    b.progress(REPORT_STARTED);
    EXPECT_EQ(b.term.row_text(HINT_ROW), c.row) << "show-hints " << c.show_hints;
  }
}

// The progress reaches the screen as the report starts and then at most every
// 100 ms, not only when the next key is read.
TEST(ReportProgressTest, TheScreenIsBroughtUpToDateAtMostEveryHundredMilliseconds) {
  const struct {
    int step_ms;    // the clock's advance between two records
    int refreshes;  // for the start and 20 records
  } cases[] = {{0, 1}, {10, 3}, {30, 6}, {100, 21}, {250, 21}};
  for (const auto& c : cases) {
    ProgressBench b("1");
    b.platform.clock_step = std::chrono::milliseconds(c.step_ms);
    b.progress(REPORT_STARTED);
    for (int position = 1; position <= 20; ++position) b.progress(position);
    EXPECT_EQ(b.term.refreshes(), c.refreshes) << "a record every " << c.step_ms << " ms";
  }
}

// A signal that ends the program, noticed as the screen is brought up to
// date, ends the report.
TEST(ReportProgressTest, ASignalEndsTheReportAtTheNextUpdate) {
  ProgressBench b("1");
  b.platform.clock_step = std::chrono::milliseconds(50);
  b.progress(REPORT_STARTED);
  b.term.push_signal(SIGTERM);
  b.progress(1);  // 50 ms: not yet
  EXPECT_THROW(b.progress(2), EndSignal);
}

}  // namespace
}  // namespace mivo
