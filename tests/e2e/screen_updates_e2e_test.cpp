// The real binary in a pseudo-terminal, read cell by cell: updates that send only changes keep every colour, and stay small.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/fixtures.h"
#include "support/pty_program.h"
#include "support/terminal_model.h"

namespace mivo {
namespace {

using std::chrono::milliseconds;
using test::PtyProgram;
using test::TerminalModel;

// Rows and columns are counted from 0, as the model's grid is indexed.
constexpr int SHEET_ROW = 2;
constexpr int STATUS_ROW = 21;
constexpr int HINT_ROW = 23;
// PATIENCE limits how long a wait may last. QUIET is how long the program must send nothing before
// its screen counts as settled.
constexpr milliseconds PATIENCE{5000};
constexpr milliseconds QUIET{100};

// Terminal colour numbers of the default settings' attributes.
constexpr int WHITE_BRIGHT = 15, GREY = 8, BLUE = 4, WHITE = 7, YELLOW = 3, CYAN = 6;

// The folder and files for one run of mivo_rg. Each test declares it before its PtyProgram; locals
// are destroyed in reverse order, so the folder outlasts the program that uses it.
struct Demo {
  // A database whose default sheet has a literal at column 0 and a field at column 8 of line 0.
  Demo() {
    test::write_database(dir.file("demo"), test::DatabaseSpec{.fields = {"name", "city"}, .records = {{"Ann", "Oslo"}}});
    // The sheet's indent is 4, so on the screen the literal starts at column 4 and the field at
    // column 12. The colour checks use those screen columns.
    test::write_file(dir.file("demo.rs"), test::sheet_block("*default*", {4, 72, 0, 60, 0},
                                                            {{0, 0, 0, 5, 24, "Hello"}, {8, 0, 1, 10, 24, "city"}}));
    test::write_file(dir.file("mivo.cfg"), "show-hints = 1\n");
  }
  test::TempDir dir;
};

bool shows(const TerminalModel& m, int row, const std::string& text) { return m.row_text(row).find(text) != std::string::npos; }

// Sends a key and waits for its answer to begin and then to settle; the bytes it cost.
std::size_t press(PtyProgram& program, std::string_view key) {
  // Earlier output is dropped, so the size returned counts the bytes of this key alone. A test
  // that wants to read the output itself must therefore use send and not press.
  program.take_output();
  std::size_t before = program.bytes_read();
  program.send(key);
  // Waiting for the first new byte comes before waiting for quiet. Otherwise the silence before
  // the program has answered would pass for a settled screen. If nothing arrives, the wait ends
  // after PATIENCE.
  program.read_until([&](const TerminalModel&) { return program.bytes_read() > before; }, PATIENCE);
  program.read_until_quiet(QUIET, PATIENCE);
  return program.take_output().size();
}

std::string cell_colours(const TerminalModel& m, int column, int row) {
  // The grid is indexed by row first, while the arguments have the column first.
  const test::ModelCell& c = m.grid()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  return std::to_string(c.fg) + " on " + std::to_string(c.bg);
}

// The same wording as cell_colours gives, so two texts can be compared and a failure prints both
// pairs, such as "15 on 4".
std::string colours(int fg, int bg) { return std::to_string(fg) + " on " + std::to_string(bg); }

// A blank shows only its background.
int background(const TerminalModel& m, int column, int row) {
  return m.grid()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].bg;
}

// The row that shows the text, or -1.
int row_showing(const TerminalModel& m, const std::string& text) {
  // The search runs from the top, so the first of several matching rows is returned.
  for (int r = 0; r < TerminalModel::ROWS; ++r) {
    if (shows(m, r, text)) return r;
  }
  return -1;
}

void start(PtyProgram& program, const Demo& demo, const std::string& term) {
  // The status line shows that the editor is ready, and the quiet period after it lets the rest of
  // the first screen arrive. Tests copy this screen to compare with later, so it must be complete.
  program.start(MIVO_RG_BINARY, {"demo", "mivo.cfg"}, demo.dir.path().string(), term);
  ASSERT_TRUE(program.read_until([](const TerminalModel& m) { return shows(m, STATUS_ROW, "C:1 L:1 T:0 O:0"); },
                                 PATIENCE))
      << program.model().text();
  program.read_until_quiet(QUIET, PATIENCE);
}

void quit(PtyProgram& program) {
  // Escape opens the menu from the editor, and q means quit only there, so the menu's hint is
  // awaited first. The tests leave the sheet unchanged, so no question about losing changes comes
  // between.
  program.send("\x1b");
  program.read_until([](const TerminalModel& m) { return shows(m, HINT_ROW, "Main menu"); }, PATIENCE);
  program.send("q");
  test::ProgramExit end = program.wait_exit(PATIENCE);
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
}

// The progress of a report reaches the terminal while the report is written,
// not only once a key is read after it.
TEST(ScreenUpdatesE2E, AReportsProgressReachesTheTerminalWhileItIsWritten) {
  Demo demo;
  PtyProgram program;
  start(program, demo, "xterm-256color");
  press(program, "\x1b");
  // This is send and not press, because press would take the output in which the progress text is
  // looked for below.
  program.send("p");
  ASSERT_TRUE(program.read_until([](const TerminalModel& m) { return shows(m, HINT_ROW, "Report complete"); },
                                 PATIENCE))
      << program.model().text();
  // The final screen no longer has to show the progress text, so the raw output since the last
  // press is searched and not the model.
  EXPECT_NE(program.take_output().find("Generating"), std::string::npos);
  press(program, "f");
  quit(program);
}

TEST(ScreenUpdatesE2E, EveryCellKeepsItsColourThroughMovesTheMenuAndARepaint) {
  // The same checks run with two terminal types, whose descriptions may lead the program to send
  // different sequences.
  for (const std::string term : {"xterm-256color", "tmux-256color"}) {
    Demo demo;
    PtyProgram program;
    start(program, demo, term);
    // This is a copy, so it keeps the first screen while the program's own model goes on changing.
    const TerminalModel first = program.model();
    EXPECT_EQ(background(first, 0, 0), BLUE) << term << ": the background";
    EXPECT_EQ(cell_colours(first, 4, STATUS_ROW), colours(WHITE_BRIGHT, BLUE)) << term << ": the status line";
    EXPECT_EQ(cell_colours(first, 4, SHEET_ROW), colours(GREY, WHITE)) << term << ": the literal";
    EXPECT_EQ(cell_colours(first, 12, SHEET_ROW), colours(WHITE_BRIGHT, YELLOW)) << term << ": the field";
    EXPECT_EQ(background(first, 40, SHEET_ROW + 5), WHITE) << term << ": the empty sheet";
    EXPECT_EQ(background(first, 79, SHEET_ROW + 5), BLUE) << term << ": right of the sheet";
    EXPECT_EQ(first.row_text(SHEET_ROW).substr(0, 22), "    Hello   city      ") << term;

    // This is the Right key as sent in application cursor mode; the same sequence ending in B, A
    // and D is Down, Up and Left.
    press(program, "\x1bOC");
    EXPECT_TRUE(shows(program.model(), STATUS_ROW, "C:2 L:1")) << term << "\n" << program.model().text();
    std::vector<test::ChangedRun> runs = test::changed_runs(first.grid(), program.model().grid());
    // The status line goes from C:1 to C:2, so the two grids may differ in one run of cells. A
    // second run would mean that something else was repainted differently.
    ASSERT_EQ(runs.size(), 1u) << term << ": one move changes one digit";
    EXPECT_EQ(runs[0].row, STATUS_ROW) << term;
    // Down, Up and Left undo each other and the Right before them, so the cursor is back at its
    // start and the screen must equal the first one.
    press(program, "\x1bOB");
    press(program, "\x1bOA");
    press(program, "\x1bOD");
    EXPECT_TRUE(program.model().same_screen(first)) << term << ": after moving back\n" << program.model().text();

    press(program, "\x1b");
    const TerminalModel& menu = program.model();
    ASSERT_TRUE(shows(menu, HINT_ROW, "Main menu: manage sheets")) << term << "\n" << menu.text();
    int load_row = row_showing(menu, "Load sheet");
    int save_row = row_showing(menu, "Save sheet");
    ASSERT_GE(load_row, 0) << menu.text();
    ASSERT_EQ(save_row, load_row + 1) << menu.text();
    // The menu's column is found by its text, so the test does not depend on where the menu is
    // drawn. The frame's corner is then checked one row above and two columns to the left.
    auto load = static_cast<int>(menu.row_text(load_row).find("Load sheet"));
    EXPECT_EQ(cell_colours(menu, load, load_row), colours(WHITE_BRIGHT, YELLOW)) << term << ": the bar";
    EXPECT_EQ(cell_colours(menu, load, save_row), colours(WHITE_BRIGHT, CYAN)) << term << ": an entry";
    EXPECT_EQ(background(menu, load - 2, load_row - 1), CYAN) << term << ": the frame";
    press(program, "\x1b");
    EXPECT_TRUE(program.model().same_screen(first)) << term << ": after the menu\n" << program.model().text();

    // Ctrl+L repaints the screen. If the small updates had left a cell wrong in the program's own
    // picture of it, the repaint would bring out the difference.
    press(program, "\x0c");
    EXPECT_TRUE(program.model().same_screen(first)) << term << ": after a repaint\n" << program.model().text();
    // The model collects sequences it does not understand, and its picture can be relied on only
    // if there are none. The text after the check is evaluated only on failure, so front() is not
    // called on an empty list.
    EXPECT_TRUE(program.model().unknown().empty()) << term << ": " << program.model().unknown().front();
    quit(program);
  }
}

TEST(ScreenUpdatesE2E, TheScreenKeepsItsColoursAfterTheViewerHasRun) {
  Demo demo;
  // This replaces the config file Demo wrote, so show-hints is given again: quit() waits for a
  // text on the hint row. /bin/true ends at once and draws nothing, so whatever is on the screen
  // afterwards comes from mivo_rg.
  test::write_file(demo.dir.file("mivo.cfg"), "show-hints = 1\nrg-view-command = /bin/true\n");
  PtyProgram program;
  start(program, demo, "xterm-256color");
  const TerminalModel first = program.model();
  // Print report, then View: the viewer gets the terminal and gives it back.
  press(program, "\x1b");
  // The output is not needed here, only the question with View in it, so the key is sent and that
  // text awaited before v is pressed.
  program.send("p");
  ASSERT_TRUE(program.read_until([](const TerminalModel& m) { return m.text().find("View") != std::string::npos; },
                                 PATIENCE))
      << program.model().text();
  program.read_until_quiet(QUIET, PATIENCE);
  program.send("v");
  // The whole screen must come back as it was before the menu was opened, so the wait is for the
  // full picture and not for one text.
  EXPECT_TRUE(program.read_until([&](const TerminalModel& m) { return m.same_screen(first); }, PATIENCE))
      << "after the viewer\n" << program.model().text();
  program.read_until_quiet(QUIET, PATIENCE);
  EXPECT_EQ(background(program.model(), 0, 0), BLUE);
  EXPECT_EQ(cell_colours(program.model(), 4, STATUS_ROW), colours(WHITE_BRIGHT, BLUE));
  // Updates after it keep the colours too.
  press(program, "\x1bOC");
  // Right and then Left return the cursor to its start, so the first screen is still the right one
  // to compare with.
  press(program, "\x1bOD");
  EXPECT_TRUE(program.model().same_screen(first)) << "after moving\n" << program.model().text();
  quit(program);
}

TEST(ScreenUpdatesE2E, ACursorMoveCostsAtMostTwentyFourBytes) {
  Demo demo;
  PtyProgram program;
  start(program, demo, "xterm-256color");
  // The new column on the status line, and the cursor: no colour changes.
  EXPECT_LE(press(program, "\x1bOC"), 24u);
  // The screen is 80 columns wide, so even one full line sent again would be well over the limit.
  // Down, Up and Left complete the round trip.
  EXPECT_LE(press(program, "\x1bOB"), 24u);
  EXPECT_LE(press(program, "\x1bOA"), 24u);
  EXPECT_LE(press(program, "\x1bOD"), 24u);
  quit(program);
}

TEST(ScreenUpdatesE2E, EveryKeyReachesTheTerminalInOneWrite) {
  Demo demo;
  PtyProgram program;
  start(program, demo, "xterm-256color");
  // A negative count means the number of write calls is not available. The check comes after the
  // start because there must be a running program to ask about.
  if (program.write_calls() < 0) GTEST_SKIP() << "the program's write calls cannot be counted here";
  // The order matters: Page up undoes Page down, and the first Escape opens the menu while the
  // second closes it, so Ctrl+L reaches the editor again.
  const struct {
    const char* name;
    std::string_view key;
  } keys[] = {{"Right", "\x1bOC"},  {"Down", "\x1bOB"},   {"Page down", "\x1b[6~"}, {"Page up", "\x1b[5~"},
              {"Up", "\x1bOA"},     {"Escape", "\x1b"},   {"Escape", "\x1b"},       {"Ctrl+L", "\x0c"}};
  for (const auto& k : keys) {
    // press returns only after a quiet period, so a second write that follows shortly after the
    // first is still counted and makes the difference 2.
    long before = program.write_calls();
    std::size_t bytes = press(program, k.key);
    EXPECT_GT(bytes, 0u) << k.name;
    EXPECT_EQ(program.write_calls() - before, 1) << k.name << ": " << bytes << " bytes";
  }
  quit(program);
}

}  // namespace
}  // namespace mivo
