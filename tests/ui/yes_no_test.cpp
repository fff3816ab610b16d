// Tests for the pop-up menus over the sheet window and the yes/no window built on them.
#include "ui/yes_no.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/memory_terminal.h"

namespace mivo {
namespace {

// The order of the members matters: screen is built from term and settings, which therefore have
// to come before it. The repaint callback captures this, so a bench must stay where it was made; a
// copy's callback would still record into the first one's list.
struct PopupBench {
  MemoryTerminal term;
  Settings settings;
  Screen screen{term, settings};
  std::vector<std::pair<int, int>> repainted;
  RepaintRows repaint = [this](int first, int end) { repainted.emplace_back(first, end); };
};

TEST(YesNoTest, TheQuestionGoesOnTheHintLineAndTheWindowIsCentred) {
  PopupBench b;
  // The keys are queued beforehand because the call returns only once it has an answer. <Snap>
  // keeps a picture of the open window, which the checks below read after the call is over.
  b.term.push_keys("<Snap>y");
  EXPECT_TRUE(ask_yes_no(b.screen, b.repaint, "[Y] erase sheet", "[N] keep sheet ", "About to erase all fields"));
  const ScreenGrid& shot = b.term.snapshot(0);
  EXPECT_EQ(shot.text({9, 12, 32, 51}), "                    |\n"
                                        "  [Y] erase sheet   |\n"
                                        "  [N] keep sheet    |\n"
                                        "                    |\n")
      << shot.dump();
  EXPECT_EQ(shot.text({23, 23, 25, 53}), "   About to erase all fields |\n");
  // The four rows of the box, window rows 7 to 10, are repainted.
  EXPECT_EQ(b.repainted, (std::vector<std::pair<int, int>>{{7, 11}}));
}

// Enter takes the first entry, where the bar starts, and Down moves it to the second. A capital
// "Y" chooses nothing: the Esc behind it has to be read as well and gives false.
TEST(YesNoTest, OnlyTheFirstAnswerIsYes) {
  const struct {
    const char* keys;
    bool yes;
  } cases[] = {
      {"y", true}, {"<Enter>", true}, {"n", false}, {"<Down><Enter>", false}, {"<Esc>", false}, {"Y<Esc>", false},
  };
  for (const auto& c : cases) {
    PopupBench b;
    b.term.push_keys(c.keys);
    EXPECT_EQ(ask_yes_no(b.screen, b.repaint, "[Y] yes", "[N] no ", "Sure?"), c.yes) << c.keys;
    // An empty queue proves that the last key ended the menu. Had "Y" been an answer, the Esc
    // would still be waiting.
    EXPECT_EQ(b.term.keys_left(), 0u) << c.keys;
  }
}

TEST(YesNoTest, APopUpRepaintsNoRowBelowTheWindowAndNoneWhenAskedForNone) {
  const MenuItem items[] = {{'a', "Alpha"}, {'b', "Beta"}};
  PopupBench zoomed;
  zoomed.screen.set_geometry(Geometry::for_zoom(true));
  zoomed.term.push_keys("<Esc>");
  // Twelve rows are asked for from window row 3, but the zoomed window ends after row 10, so the
  // range is cut to end at 11, which is exclusive.
  EXPECT_EQ(run_popup_menu(zoomed.screen, zoomed.repaint, {"Pick", {10, 3}, 12}, items), MENU_CANCELLED);
  EXPECT_EQ(zoomed.repainted, (std::vector<std::pair<int, int>>{{3, 11}}));  // eleven window rows

  PopupBench left_alone;
  left_alone.term.push_keys("<Snap>b");
  // The 0 asks for no repainting and the last 1 puts the bar on the second entry. The result is
  // the index of the chosen item, so "b" gives 1.
  EXPECT_EQ(run_popup_menu(left_alone.screen, left_alone.repaint, {"Pick", {10, 0}, 0, 1}, items), 1);
  EXPECT_TRUE(left_alone.repainted.empty());
  // The window's first row is the screen's third; the bar starts on the initial entry.
  EXPECT_EQ(left_alone.term.snapshot(0).text({2, 4, 10, 18}), "         |\n"
                                                              "  Alpha  |\n"
                                                              "  Beta   |\n");
  // attr_at takes the column first, unlike the ranges of text(): this is the "B" of the second
  // entry.
  EXPECT_EQ(left_alone.term.snapshot(0).attr_at(12, 4), 0x6F);
}

}  // namespace
}  // namespace mivo
