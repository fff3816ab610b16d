// The program in a pseudo-terminal: bytes per action against curses' own, Escape latency, Print report, start-up
// time, its growth with the sheets file, and memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/demo_files.h"
#include "harness/bench_context.h"
#include "harness/report_world.h"
#include "harness/timing.h"
#include "support/pty_program.h"
#include "support/terminal_model.h"

namespace mivo::bench {
namespace {

using test::ChangedRun;
using test::Clock;
using test::ModelCell;
using test::ProgramExit;
using test::PtyProgram;
using test::TerminalModel;
using test::changed_runs;

using std::chrono::milliseconds;

// A lone Escape is the byte that also begins the arrow and page sequences below, so a program
// reading its keys has to tell the two apart.
constexpr std::string_view ESCAPE = "\x1b";
constexpr std::string_view RIGHT = "\x1bOC";  // the arrow keys in keypad mode
constexpr std::string_view DOWN = "\x1bOB";
constexpr std::string_view PAGE_DOWN = "\x1b[6~";
constexpr std::string_view PAGE_UP = "\x1b[5~";
constexpr std::string_view CTRL_L = "\x0c";
// The stillness after which a key's output counts as finished. Too short a value would leave the
// tail of one key's output to be counted with the next key.
constexpr milliseconds QUIET{150};
// The limit handed to each wait. Where the result of read_until is checked, false means that the
// expected screen did not come in this time.
constexpr milliseconds PATIENCE{5000};

// The screens the program is expected to show, from a run that waits for
// the output to settle after each step.
struct ReferenceScreens {
  TerminalModel editor;  // the first complete editor screen
  TerminalModel menu;    // the main menu open over it
};

// The double representation keeps fractions that a cast to whole milliseconds would drop: 1,500
// microseconds give 1.5.
double to_ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void start_demo(PtyProgram& program, const BenchContext& context) {
  program.start(context.binary, {"demo", "mivo.cfg"}, context.demo_folder);
}

// Starts the demo and waits for its first editor screen; false, with the
// benchmark marked as failed, when it does not appear.
bool start_on_editor(PtyProgram& program, const BenchContext& context, const TerminalModel& editor,
                     benchmark::State& state) {
  start_demo(program, context);
  // The wait ends as soon as the model matches, so a caller may take last_byte() as the moment the
  // screen was complete. Output may still follow, which is why callers that count bytes wait for
  // quiet afterwards.
  if (program.read_until([&](const TerminalModel& m) { return m.same_screen(editor); }, PATIENCE)) return true;
  state.SkipWithError("the editor screen did not appear");
  return false;
}

// Where two screens first differ, for messages.
std::string difference(const TerminalModel& want, const TerminalModel& got) {
  // Row by row from the top, so the message names the first differing cell in reading order,
  // counted from 0, followed by the text of the whole screen that was got.
  for (int r = 0; r < TerminalModel::ROWS; ++r) {
    for (int c = 0; c < TerminalModel::COLUMNS; ++c) {
      const ModelCell& a = want.grid()[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const ModelCell& b = got.grid()[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (!(a == b)) {
        return "row " + std::to_string(r) + " column " + std::to_string(c) + ": wanted U+" + std::to_string(a.ch) +
               " " + std::to_string(a.fg) + "/" + std::to_string(a.bg) + "/" + std::to_string(a.attrs) + ", got U+" +
               std::to_string(b.ch) + " " + std::to_string(b.fg) + "/" + std::to_string(b.bg) + "/" +
               std::to_string(b.attrs) + "\n" + got.text();
      }
    }
  }
  // Reached only when the cells all agree; a cursor in the wrong place is then the remaining
  // difference looked for.
  if (want.cursor_row() != got.cursor_row() || want.cursor_column() != got.cursor_column()) {
    return "cursor at " + std::to_string(got.cursor_row()) + "," + std::to_string(got.cursor_column()) + ", wanted " +
           std::to_string(want.cursor_row()) + "," + std::to_string(want.cursor_column());
  }
  return "no difference";
}

// Ends the program through the main menu and waits for it.
ProgramExit quit(PtyProgram& program, const ReferenceScreens& screens) {
  // Expects the editor with no menu open: Escape opens the menu from there, but closes it when it
  // is already up, and the q would then go to the editor.
  program.send(ESCAPE);
  // The result is not looked at. If the menu never comes, the q is sent all the same, and the
  // caller learns of the trouble from the exit it gets back.
  program.read_until([&](const TerminalModel& m) { return m.same_screen(screens.menu); }, PATIENCE);
  program.send("q");
  return program.wait_exit(PATIENCE);
}

// Makes the screens that the other runs are compared with. It has nothing to compare with itself,
// so it takes a settled screen as complete and then checks it for a text that must be there.
ReferenceScreens reference_screens(const BenchContext& context) {
  ReferenceScreens screens;
  PtyProgram program;
  start_demo(program, context);
  // Longer than QUIET, because a screen captured half drawn would make later waits for same_screen
  // run out although the program drew correctly.
  program.read_until_quiet(milliseconds(400), PATIENCE);
  screens.editor = program.model();
  if (screens.editor.row_text(21).find("C:1 L:1 T:0 O:0") == std::string::npos) {
    throw std::runtime_error("the editor screen did not appear:\n" + screens.editor.text());
  }
  program.send(ESCAPE);
  program.read_until_quiet(milliseconds(400), PATIENCE);
  screens.menu = program.model();
  if (screens.menu.text().find("Print report") == std::string::npos) {
    throw std::runtime_error("the main menu did not appear:\n" + screens.menu.text());
  }
  // The menu is still open from the Escape above, so q alone quits.
  program.send("q");
  ProgramExit end = program.wait_exit(PATIENCE);
  if (!end.exited || end.status != 0) throw std::runtime_error("the program did not quit cleanly");
  return screens;
}

// Bytes of the cursor address sequence for a cell (ESC [ row ; column H).
std::size_t cup_bytes(int row, int column) {
  // The 4 are ESC, [, the semicolon and H. Rows and columns count from 0 here but from 1 in the
  // sequence: row 0, column 9 is ESC [ 1 ; 10 H, so 4 + 1 + 2 = 7 bytes.
  return 4 + std::to_string(row + 1).size() + std::to_string(column + 1).size();
}

// What one key costs, and what changed on the screen.
struct Step {
  std::size_t bytes = 0;
  std::size_t changed_cells = 0;
  std::size_t changed_bytes = 0;  // the UTF-8 bytes of the changed cells' new characters
  std::size_t positioning = 0;    // one cursor address per changed run, and one for the cursor
  std::size_t screen_bytes = 0;   // the characters of the whole screen after the key
  long writes = 0;                // the program's write calls for the key
  std::string output;             // what the program wrote for it
};

// Sends one key, waits until its output has ended, and compares the screens before and after. It
// serves the program and the curses replay alike, so both are counted by the same rule.
Step measure_key(PtyProgram& program, std::string_view key) {
  // A copy, since the program's own model moves on as output is read; a reference would end up
  // being compared with itself.
  TerminalModel before = program.model();
  // Throws away what was written before the key, so that the output taken further down belongs to
  // this key alone.
  program.take_output();
  // The program's counts run on from its start, so the values before the key are kept to subtract
  // or compare.
  long writes_before = program.write_calls();
  std::size_t bytes_before = program.bytes_read();
  program.send(key);
  // Waits for the first byte before waiting for quiet; otherwise the quiet time could pass before
  // the program has reacted, and the key would seem to cost nothing. A key that writes nothing
  // waits out PATIENCE here and counts 0 bytes.
  program.read_until([&](const TerminalModel&) { return program.bytes_read() > bytes_before; }, PATIENCE);
  program.read_until_quiet(QUIET, PATIENCE);
  Step step;
  step.writes = program.write_calls() - writes_before;
  std::string out = program.take_output();
  step.bytes = out.size();
  step.output = out;
  // Setting the variable to any value, even an empty one, prints each key's output to stderr.
  if (std::getenv("MIVO_BENCH_TRACE") != nullptr) {
    std::string shown;
    // Unsigned, so that the bytes of UTF-8 characters are not negative and taken for control
    // characters. Escape shows as \e, other control bytes as hex such as \x0c, and the rest pass
    // unchanged.
    for (unsigned char ch : out) {
      if (ch == 0x1b) shown += "\\e";
      else if (ch < 32) { char hex[8]; std::snprintf(hex, sizeof hex, "\\x%02x", ch); shown += hex; }
      else shown += static_cast<char>(ch);
    }
    std::fprintf(stderr, "key %zu bytes: %s\n", out.size(), shown.c_str());
  }
  const TerminalModel& after = program.model();
  // Works from the two screens and not from the output, so it tells what had to change, whatever
  // way the program chose to draw it.
  for (const ChangedRun& run : changed_runs(before.grid(), after.grid())) {
    step.changed_cells += static_cast<std::size_t>(run.length);
    for (int c = run.column; c < run.column + run.length; ++c) {
      char32_t ch = after.grid()[static_cast<std::size_t>(run.row)][static_cast<std::size_t>(c)].ch;
      // The length of the character in UTF-8: a letter such as A takes 1 byte, U+00E9 takes 2 and
      // the line character U+2500 takes 3.
      step.changed_bytes += ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
    }
    step.positioning += cup_bytes(run.row, run.column);
  }
  // Added even when no cell changed, so the positioning is at least the 6 bytes of ESC [ 1 ; 1 H.
  step.positioning += cup_bytes(after.cursor_row(), after.cursor_column());
  step.screen_bytes = after.character_bytes();
  return step;
}

// The colour pairs of the characters on the screen.
std::set<std::pair<int, int>> character_colours(const TerminalModel& screen) {
  // A set, so a pair used by many characters comes once, and curses_bytes replays the screens once
  // for each pair.
  std::set<std::pair<int, int>> pairs;
  for (const auto& row : screen.grid()) {
    for (const ModelCell& cell : row) {
      // A blank shows no foreground, so its pair says nothing about characters. Negative colours
      // are left out, so both numbers of each pair returned are 0 or more.
      if (cell.ch != U' ' && cell.fg >= 0 && cell.bg >= 0) pairs.insert({cell.fg, cell.bg});
    }
  }
  return pairs;
}

// The bytes of each change between the screens as mivo_curses_replay draws
// them through curses, with that normal pair.
std::vector<std::size_t> replay_bytes(const BenchContext& context, const std::vector<const TerminalModel*>& screens,
                                      std::pair<int, int> normal) {
  // Absolute, so that the path names the same file whatever folder the replay is started in.
  const std::string file = std::filesystem::absolute(context.data_folder + "/replay-screens.txt").string();
  // The replay's input: one line with the normal pair, then for each screen a line with the
  // cursor's row and column and one line per cell, row by row, with character, foreground,
  // background and attributes.
  std::string text = std::to_string(normal.first) + " " + std::to_string(normal.second) + "\n";
  for (const TerminalModel* screen : screens) {
    text += std::to_string(screen->cursor_row()) + " " + std::to_string(screen->cursor_column()) + "\n";
    for (const auto& row : screen->grid()) {
      for (const ModelCell& c : row) {
        text += std::to_string(static_cast<long>(c.ch)) + " " + std::to_string(c.fg) + " " + std::to_string(c.bg) +
                " " + std::to_string(c.attrs) + "\n";
      }
    }
  }
  write_bytes(file, text);
  PtyProgram replay;
  replay.start(context.replay_binary, {file}, context.data_folder);
  // The first screen is drawn at the start without a key. It is only the state that the first
  // change begins from, so its bytes are not among those returned.
  if (!replay.read_until([&](const TerminalModel& m) { return m.same_screen(*screens.front()); }, PATIENCE)) {
    throw std::runtime_error("the replay did not draw the first screen: " +
                             difference(*screens.front(), replay.model()));
  }
  replay.read_until_quiet(QUIET, PATIENCE);
  std::vector<std::size_t> bytes;
  // From 1, since each count belongs to the change from the screen before: three screens give two
  // counts.
  for (std::size_t i = 1; i < screens.size(); ++i) {
    Step step = measure_key(replay, "x");
    // A count is comparable only if curses reached the very same screen, so another screen ends
    // the replay with an error instead of a number.
    if (!replay.model().same_screen(*screens[i])) {
      throw std::runtime_error("the replay drew another screen: " + difference(*screens[i], replay.model()));
    }
    bytes.push_back(step.bytes);
  }
  // One more key after the last screen, to end the replay.
  replay.send("x");
  replay.wait_exit(PATIENCE);
  return bytes;
}

// The program's normal colours: those in force when a full redraw clears
// the screen (the program clears in its background colour and makes that
// curses' normal pair), read by drawing a character with them.
std::pair<int, int> normal_colours(const std::string& redraw) {
  // Only what comes before the first clear matters; colours set later in the redraw belong to the
  // text drawn on the cleared screen.
  std::size_t clear = redraw.find("\x1b[2J");
  if (clear == std::string::npos) throw std::runtime_error("the redraw did not clear the screen");
  TerminalModel pen;
  // A fresh model takes in the output up to the clear, then goes to the top left corner and draws
  // an X there. That cell carries the colours in force at the clear.
  pen.feed(redraw.substr(0, clear) + "\x1b[HX");
  const ModelCell& cell = pen.grid()[0][0];
  return {cell.fg, cell.bg};
}

// What curses itself needs for each change between the screens: drawn cell
// by cell with the fewest colour changes, with the program's normal pair;
// and the least over every normal pair among the colours of the first
// screen's characters.
struct CursesBytes {
  // Entry i of both lists is the change from screen i to screen i + 1.
  std::vector<std::size_t> with_normal;
  std::vector<std::size_t> least;
};
CursesBytes curses_bytes(const BenchContext& context, const std::vector<const TerminalModel*>& screens,
                         std::pair<int, int> normal) {
  CursesBytes out{replay_bytes(context, screens, normal), {}};
  // Starts from the counts with the normal pair, so the least can never be above them.
  out.least = out.with_normal;
  for (std::pair<int, int> other : character_colours(*screens.front())) {
    std::vector<std::size_t> bytes = replay_bytes(context, screens, other);
    // The minimum is taken for each change by itself, so the entries may come from different
    // pairs: counts of 300 and 200 with one pair and 250 and 220 with another give 250 and 200.
    for (std::size_t i = 0; i < bytes.size(); ++i) out.least[i] = std::min(out.least[i], bytes[i]);
  }
  return out;
}

void terminal_traffic(benchmark::State& state, const BenchContext& context) {
  ReferenceScreens screens = reference_screens(context);
  for (auto _ : state) {
    PtyProgram program;
    if (!start_on_editor(program, context, screens.editor, state)) return;
    // The editor screen can match before the last bytes are in. They belong to the start-up counts
    // below, not to the first key.
    program.read_until_quiet(QUIET, PATIENCE);
    state.counters["startup_bytes"] = static_cast<double>(program.bytes_read());
    state.counters["startup_writes"] = static_cast<double>(program.write_calls());

    // The order of these keys matters, as each starts from the screen the one before left behind.
    // Page down and page up are meant to cancel out, and the up and left keys below undo down and
    // right.
    Step right = measure_key(program, RIGHT);
    Step down = measure_key(program, DOWN);
    Step page_down = measure_key(program, PAGE_DOWN);
    Step page_up = measure_key(program, PAGE_UP);
    // Back to the first cell, so the menu opens over the start screen.
    measure_key(program, "\x1bOA");
    measure_key(program, "\x1bOD");
    Step open = measure_key(program, ESCAPE);
    // Keeps the first mismatch only. Measuring goes on after it, and the program is quit before
    // the error is reported, so it is not left running.
    std::string wrong;
    if (!program.model().same_screen(screens.menu)) wrong = "menu: " + difference(screens.menu, program.model());
    Step close = measure_key(program, ESCAPE);
    if (wrong.empty() && !program.model().same_screen(screens.editor)) {
      wrong = "closed menu: " + difference(screens.editor, program.model());
    }
    // This full redraw serves twice: its size is a counter of its own, and its output tells
    // normal_colours which pair to give the replay.
    Step redraw = measure_key(program, CTRL_L);
    if (wrong.empty() && !program.model().same_screen(screens.editor)) {
      wrong = "redraw: " + difference(screens.editor, program.model());
    }

    state.counters["right_bytes"] = static_cast<double>(right.bytes);
    state.counters["down_bytes"] = static_cast<double>(down.bytes);
    state.counters["page_down_bytes"] = static_cast<double>(page_down.bytes);
    state.counters["page_down_cells"] = static_cast<double>(page_down.changed_cells);
    state.counters["page_up_bytes"] = static_cast<double>(page_up.bytes);
    state.counters["menu_open_bytes"] = static_cast<double>(open.bytes);
    // The menu's two _cells counters hold the UTF-8 bytes of the changed cells, to be set beside
    // the positioning bytes; page_down_cells holds a number of cells.
    state.counters["menu_open_cells"] = static_cast<double>(open.changed_bytes);
    state.counters["menu_open_positioning"] = static_cast<double>(open.positioning);
    state.counters["menu_close_bytes"] = static_cast<double>(close.bytes);
    state.counters["menu_close_cells"] = static_cast<double>(close.changed_bytes);
    state.counters["menu_close_positioning"] = static_cast<double>(close.positioning);
    try {
      // Editor, menu, editor: two changes, so index 0 below is the menu opening and index 1 its
      // closing.
      CursesBytes curses = curses_bytes(context, {&screens.editor, &screens.menu, &screens.editor},
                                        normal_colours(redraw.output));
      state.counters["menu_open_curses_bytes"] = static_cast<double>(curses.with_normal[0]);
      state.counters["menu_close_curses_bytes"] = static_cast<double>(curses.with_normal[1]);
      state.counters["menu_open_curses_least_bytes"] = static_cast<double>(curses.least[0]);
      state.counters["menu_close_curses_least_bytes"] = static_cast<double>(curses.least[1]);
    } catch (const std::exception& e) {
      // A failed replay is reported only when the program's own screens were right; an earlier
      // mismatch is the more useful message.
      if (wrong.empty()) wrong = e.what();
    }
    state.counters["redraw_bytes"] = static_cast<double>(redraw.bytes);
    state.counters["screen_bytes"] = static_cast<double>(redraw.screen_bytes);
    // Over the seven keys kept as steps; the two that only bring the cursor back are left out.
    long most_writes = 0;
    for (const Step* s : {&right, &down, &page_down, &page_up, &open, &close, &redraw}) {
      most_writes = std::max(most_writes, s->writes);
    }
    state.counters["most_writes_per_key"] = static_cast<double>(most_writes);
    state.counters["unknown_sequences"] = static_cast<double>(program.model().unknown().size());
    for (const std::string& u : program.model().unknown()) state.SetLabel("not understood: " + u);

    ProgramExit end = quit(program, screens);
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      return;
    }
    if (!end.exited || end.status != 0) state.SkipWithError("the program did not quit cleanly");
  }
}

void escape_latency(benchmark::State& state, const BenchContext& context) {
  ReferenceScreens screens = reference_screens(context);
  // One program serves all iterations. Each opens the menu and closes it again, so the next one
  // starts from the editor.
  PtyProgram program;
  if (!start_on_editor(program, context, screens.editor, state)) return;
  program.read_until_quiet(QUIET, PATIENCE);
  std::vector<double> samples;
  for (auto _ : state) {
    Clock::time_point sent = Clock::now();
    program.send(ESCAPE);
    if (!program.read_until([&](const TerminalModel& m) { return m.same_screen(screens.menu); }, PATIENCE)) {
      state.SkipWithError("the main menu did not appear");
      return;
    }
    // Up to the arrival of the last byte, so the time spent comparing screens after it is not
    // counted.
    double ms = to_ms(program.last_byte() - sent);
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000);
    program.send(ESCAPE);
    program.read_until([&](const TerminalModel& m) { return m.same_screen(screens.editor); }, PATIENCE);
    // Lets the rest of the closing menu's output arrive, so that it does not fall into the next
    // sample.
    program.read_until_quiet(milliseconds(20), PATIENCE);
  }
  state.counters["median_ms"] = median(samples);
  // With no samples max_element gives the end iterator, which must not be read, hence the 0.
  state.counters["max_ms"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
  quit(program, screens);
}

void start_up(benchmark::State& state, const BenchContext& context) {
  ReferenceScreens screens = reference_screens(context);
  std::vector<double> samples;
  long peak_rss = 0;
  for (auto _ : state) {
    // A new program for each iteration, as only a fresh process has a start-up to time and a peak
    // of its own.
    PtyProgram program;
    if (!start_on_editor(program, context, screens.editor, state)) return;
    double ms = to_ms(program.last_byte() - program.started());
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000);
    ProgramExit end = quit(program, screens);
    if (!end.exited || end.status != 0) {
      state.SkipWithError("the program did not quit cleanly");
      return;
    }
    // The largest peak over the runs. It is taken at the exit, so it covers the opening of the
    // menu to quit as well as the start.
    peak_rss = std::max(peak_rss, end.peak_rss_kib);
  }
  state.counters["median_ms"] = median(samples);
  state.counters["max_ms"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
  state.counters["peak_rss_kib"] = static_cast<double>(peak_rss);
}

// Print report in the program on the largest database: from the key that
// starts it to the report disposition's menu on the screen.
void print_report(benchmark::State& state, const BenchContext& context) {
  PtyProgram program;
  program.start(context.binary, {"large", "mivo.cfg"}, context.large_folder);
  // Makes a predicate for read_until that looks for a text anywhere on the screen. The inner
  // lambda holds its own copy of the text, so it does not depend on the argument's lifetime.
  auto shows = [](const std::string& text) {
    return [text](const TerminalModel& m) { return m.text().find(text) != std::string::npos; };
  };
  if (!program.read_until(shows("C:1 L:1 T:0 O:0"), PATIENCE)) {
    state.SkipWithError("the editor screen did not appear");
    return;
  }
  // The same report in-process, timed just before each one in the program.
  const std::string base = context.large_folder + "/large";
  ReportWorld in_process(base, largest_sheet_settings(), largest_sheet_fields());
  std::vector<double> samples;
  std::vector<double> in_process_samples;
  for (auto _ : state) {
    program.send(ESCAPE);
    program.read_until(shows("Print report"), PATIENCE);
    program.read_until_quiet(milliseconds(20), PATIENCE);
    // Settled before both timings, since the in-process run has just written this file when the
    // program's turn comes.
    settle(base + ".rpt");
    in_process_samples.push_back(ms_of([&] { in_process.generate(base); }));
    settle(base + ".rpt");
    // The clock starts before the key is sent, so the sample also includes the key's way through
    // the terminal.
    Clock::time_point sent = Clock::now();
    program.send("p");
    // The text must match the menu line exactly, its spaces included; a change to the menu's
    // layout would make this wait run out.
    if (!program.read_until(shows("View           [V]"), PATIENCE)) {
      state.SkipWithError("the report disposition did not appear");
      return;
    }
    double ms = to_ms(program.last_byte() - sent);
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000);
    program.send("f");  // Forget it: the report stays on the disk
    program.read_until(shows("Report kept in .rpt file"), PATIENCE);
    program.read_until_quiet(milliseconds(20), PATIENCE);
  }
  state.counters["median_ms"] = median(samples);
  state.counters["in_process_ms"] = median(in_process_samples);
  // No reference screens exist for this database, so the menu is known by its text here and quit()
  // is not used.
  program.send(ESCAPE);
  program.read_until(shows("Quit to Mivo"), PATIENCE);
  program.send("q");
  program.wait_exit(PATIENCE);
}

// A copy of the demo (its database files linked, its configuration copied)
// with a sheets file of its own.
std::string demo_with_sheets(const BenchContext& context, const std::string& name, const std::string& sheets) {
  namespace fs = std::filesystem;
  const std::string folder = context.data_folder + "/" + name;
  fs::create_directories(folder);
  for (const char* file : {"demo.db", "demo.x", "demo.tg", "mivo.cfg"}) {
    // copy_file fails when the target exists, so the copy of an earlier run is removed first and
    // the folder can be used again.
    fs::remove(folder + "/" + file);
    fs::copy_file(context.demo_folder + "/" + file, folder + "/" + file);
  }
  // Only the sheets differ between the copies, so a difference in start-up time can be put down to
  // them.
  write_bytes(folder + "/demo.rs", sheets);
  return folder;
}

// How start-up grows with the sheets file: one sheet of 16 fields, 16
// sheets of 16 fields, one sheet of 511 fields; each started in turn, 30
// rounds after a warming one, timed to its first complete editor screen.
void start_up_growth(benchmark::State& state, const BenchContext& context) {
  constexpr int ROUNDS = 30;
  // The number is the count of fields in all, 16 sheets of 16 making 256. It names the variant's
  // folder and its counter.
  const std::vector<std::pair<int, std::string>> variants{
      {16, letter_sheets_text(1)}, {256, letter_sheets_text(16)}, {511, fullest_sheet_text()}};
  std::vector<std::string> folders;
  // One reference screen per variant, in the order of variants and folders, as the sheets may make
  // the editors look different.
  std::vector<TerminalModel> editors;
  for (const auto& [fields, sheets] : variants) {
    folders.push_back(demo_with_sheets(context, "start-up-" + std::to_string(fields), sheets));
    PtyProgram program;
    program.start(context.binary, {"demo", "mivo.cfg"}, folders.back());
    program.read_until_quiet(milliseconds(400), PATIENCE);
    if (program.model().text().find("C:1 L:1") == std::string::npos) {
      const std::string message = "no editor screen with " + std::to_string(fields) + " fields";
      state.SkipWithError((message + ":\n" + program.model().text()).c_str());
      return;
    }
    editors.push_back(program.model());
  }
  std::vector<TimedWork> contenders;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // No preparation is needed, hence the empty first part. The index is copied because the work
    // runs after this loop has ended; the lists it refers to live until the function returns.
    contenders.push_back({{}, [&, i] {
                            PtyProgram program;
                            program.start(context.binary, {"demo", "mivo.cfg"}, folders[i]);
                            auto is_editor = [&](const TerminalModel& m) { return m.same_screen(editors[i]); };
                            if (!program.read_until(is_editor, PATIENCE)) {
                              throw std::runtime_error("the editor screen did not appear");
                            }
                            // Taken before the program is quit, so the menu and the exit below are
                            // not part of the time returned.
                            double ms = to_ms(program.last_byte() - program.started());
                            program.send(ESCAPE);
                            auto menu = [](const TerminalModel& m) {
                              return m.text().find("Quit to Mivo") != std::string::npos;
                            };
                            program.read_until(menu, PATIENCE);
                            program.send("q");
                            program.wait_exit(PATIENCE);
                            return ms;
                          }});
  }
  for (auto _ : state) {
    try {
      // The medians come back in the order of the contenders, which is that of the variants.
      std::vector<double> ms = medians_in_turn(contenders, ROUNDS);
      for (std::size_t i = 0; i < variants.size(); ++i) {
        state.counters["ms_" + std::to_string(variants[i].first)] = ms[i];
      }
      // The benchmark's own time is that of the last variant, the sheet of 511 fields; the others
      // appear only as counters.
      state.SetIterationTime(ms.back() / 1000);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }
}

}  // namespace

// The lambdas keep a reference to the context and run only when the benchmarks do, so the context
// must outlive that run, not just this call.
void register_terminal_benchmarks(const BenchContext& context) {
  // No manual time, unlike the others: the results are the byte counters, and terminal_traffic
  // sets no iteration time.
  benchmark::RegisterBenchmark("terminal/traffic", [&context](benchmark::State& s) { terminal_traffic(s, context); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  // Each iteration is one sample here and in the next two, so the number of iterations is the
  // number of values behind the median.
  benchmark::RegisterBenchmark("terminal/escape_latency",
                               [&context](benchmark::State& s) { escape_latency(s, context); })
      ->Iterations(30)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("terminal/print_report", [&context](benchmark::State& s) { print_report(s, context); })
      ->Iterations(15)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("terminal/start_up", [&context](benchmark::State& s) { start_up(s, context); })
      ->Iterations(30)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  // A single iteration, because the rounds are run inside it by medians_in_turn.
  benchmark::RegisterBenchmark("growth/start_up", [&context](benchmark::State& s) { start_up_growth(s, context); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace mivo::bench
