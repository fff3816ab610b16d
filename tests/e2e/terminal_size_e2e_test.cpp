// The real binary in tmux on terminals smaller than 80x25, and on one resized
// from 80x25 to 100x30 and back while it runs.
#include <gtest/gtest.h>

#include "demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::TmuxSession;

// The last row of a capture that holds any text, counted from 0.
int last_row_with_text(const std::string& capture) {
  int row = -1;
  int r = 0;
  for (std::size_t at = 0; at < capture.size(); ++r) {
    std::size_t end = capture.find('\n', at);
    if (end == std::string::npos) end = capture.size();
    if (capture.find_first_not_of(' ', at) < end) row = r;
    at = end + 1;
  }
  return row;
}

TEST(TerminalSizeE2E, BelowEightyByTwentyFiveTheZoomLayoutShowsWithItsMessageAndHint) {
  for (const auto& [columns, rows] : {std::pair{70, 20}, std::pair{64, 18}}) {
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    DemoFolder demo;
    TmuxSession tmux;
    tmux.set_start_size(columns, rows);
    demo.start(tmux);
    const std::string shown = tmux.capture();
    EXPECT_NE(TmuxSession::row(shown, 14).find(">>> Terminal " + size + " is below 80x25: zoom layout used <<<"),
              std::string::npos)
        << shown;
    EXPECT_NE(TmuxSession::row(shown, 16).find(DemoFolder::EDITOR_HINT), std::string::npos) << shown;
    EXPECT_EQ(last_row_with_text(shown), 16) << shown;
    // The main menu opens where the zoom layout puts it, inside the terminal.
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Quit to Mivo    [Q]"));
    EXPECT_EQ(TmuxSession::row(tmux.last_capture(), 3).substr(22, 23), "  Load sheet      [L]  ") << size;
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "C:1 L:1 T:0 O:0"));
    EXPECT_NE(TmuxSession::row(tmux.last_capture(), 14).find("C:1 L:1 T:0 O:0"), std::string::npos) << size;
    demo.quit(tmux);
  }
}

TEST(TerminalSizeE2E, AResizeFromEightyByTwentyFiveToALargerTerminalAndBackIsDrawnAtEachSize) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  tmux.send_keys({"Down"});
  ASSERT_TRUE(tmux.wait_for_text("C:1 L:2 T:0 O:0")) << tmux.last_capture();
  const std::string at_80x25 = tmux.capture(true);

  tmux.resize(100, 30);
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return std::count(s.begin(), s.end(), '\n') == 30; }))
      << tmux.last_capture();
  // The 80x25 layout from the top-left corner, no message, nothing below it.
  const std::string large = tmux.capture();
  EXPECT_NE(TmuxSession::row(large, 21).find("C:1 L:2 T:0 O:0"), std::string::npos) << large;
  EXPECT_NE(TmuxSession::row(large, 23).find(DemoFolder::EDITOR_HINT), std::string::npos) << large;
  EXPECT_EQ(last_row_with_text(large), 23) << large;
  EXPECT_EQ(large.find(">>>"), std::string::npos) << large;

  // Smaller than 80x25 on the way back, then 80x25 again.
  tmux.resize(70, 20);
  ASSERT_TRUE(tmux.wait_for_text("Terminal 70x20 is below 80x25: zoom layout used")) << tmux.last_capture();
  EXPECT_NE(TmuxSession::row(tmux.last_capture(), 16).find(DemoFolder::EDITOR_HINT), std::string::npos);
  tmux.resize(80, 25);
  tmux.send_keys({"C-l"});
  ASSERT_TRUE(tmux.wait_for([&](const std::string& s) { return s == at_80x25; }, std::chrono::milliseconds(5000), true))
      << tmux.last_capture();
  demo.quit(tmux);
}

TEST(TerminalSizeE2E, AResizeWhileAMenuIsOpenKeepsTheMenuAndLaysOutWhenItCloses) {
  DemoFolder demo;
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Quit to Mivo    [Q]"));
  tmux.resize(100, 30);
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return std::count(s.begin(), s.end(), '\n') == 30; }));
  EXPECT_NE(TmuxSession::row(tmux.capture(), 7).find("Load sheet      [L]"), std::string::npos) << tmux.last_capture();
  tmux.resize(70, 20);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Terminal 70x20 is below 80x25: zoom layout used"));
  demo.quit(tmux);
}

}  // namespace
}  // namespace mivo
