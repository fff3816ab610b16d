// The real binary and the signals a user or the system sends it: stopped and
// continued from a shell with job control, ended by HUP, INT, QUIT and TERM,
// and a viewer that has the terminal meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::shell_quote;
using test::TmuxSession;
using test::wait_for_file;

// The process id a program wrote to its file; 0 when none came.
pid_t pid_in(const std::string& file) {
  std::string text = wait_for_file(file);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

bool running(pid_t pid) { return ::kill(pid, 0) == 0; }

// Starts mivo_rg on the demo, as DemoFolder::start does, and returns its
// process id.
pid_t start_on_demo(const DemoFolder& demo, TmuxSession& tmux) {
  tmux.start(test::recording_pid(demo.file("pid"), {MIVO_RG_BINARY, "demo", "mivo.cfg"}),
             demo.file("."), demo.file("err"), demo.file("rc"));
  EXPECT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
  return pid_in(demo.file("pid"));
}

// Starts mivo_rg on the demo as a job of an interactive shell with job
// control, as a user runs it, and returns its process id. Each time the job
// stops, the shell takes the terminal back, makes the file "stopped", waits
// for a file "go" and continues the job with fg. The job's exit status goes
// to "rc" and its standard error to "err", as for DemoFolder::start.
pid_t start_as_job(const DemoFolder& demo, TmuxSession& tmux, const std::string& term = "tmux-256color") {
  std::string job;
  for (const std::string& word : test::recording_pid("pid", {MIVO_RG_BINARY, "demo", "mivo.cfg"})) {
    job += shell_quote(word) + " ";
  }
  test::write_file(demo.file("job.sh"),
                   job + "2>err\n"
                         "status=$?\n"
                         "while [ $status -ge 147 ] && [ $status -le 150 ]; do\n"  // stopped by STOP, TSTP, TTIN, TTOU
                         "  : >stopped\n"
                         "  while [ ! -e go ]; do sleep 0.05; done\n"
                         "  rm -f go stopped\n"
                         "  fg >/dev/null\n"
                         "  status=$?\n"
                         "done\n"
                         "echo $status >rc.tmp && mv rc.tmp rc\n");
  tmux.start({"bash", "--norc", "--noprofile", "-i", "-c", ". ./job.sh"},
             demo.file("."), demo.file("shell.err"),
             demo.file("shell.rc"), term);
  EXPECT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
  return pid_in(demo.file("pid"));
}

// Waits until the shell has seen the job stop.
::testing::AssertionResult shell_saw_stop(const DemoFolder& demo, TmuxSession& tmux) {
  if (tmux.wait_for([&](const std::string&) { return std::filesystem::exists(demo.file("stopped")); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the shell did not see the job stop: " << tmux.last_capture();
}

// The words of the settings of the pane's terminal, as stty lists them.
std::set<std::string> terminal_modes(TmuxSession& tmux) {
  std::string listing = test::run_shell("stty -a -F " + shell_quote(tmux.display("#{pane_tty}"))).output;
  for (char& c : listing) {
    if (c == ';') c = ' ';
  }
  std::istringstream words(listing);
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// The pane is as a shell wants it: the main screen, the cursor keys in their
// normal mode, the cursor shown, and lines read, echoed and edited by the
// terminal, with the keys that send signals working.
void expect_terminal_given_back(TmuxSession& tmux) {
  EXPECT_EQ(tmux.display("#{alternate_on} #{keypad_cursor_flag} #{cursor_flag}"), "0 0 1")
      << "alternate screen, cursor key mode, cursor shown";
  std::set<std::string> modes = terminal_modes(tmux);
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost", "onlcr"}) {
    EXPECT_TRUE(modes.count(mode)) << mode;
  }
}

struct StopCase {
  int signal;
  const char* term;
};

class StopAndContinueE2E : public ::testing::TestWithParam<StopCase> {};

// Stopped by SIGTSTP (or SIGSTOP, which the program never sees) and continued
// with fg, the program has its terminal back before the next key: the first
// cursor key moves the cursor instead of arriving as Escape, which opens the
// main menu.
TEST_P(StopAndContinueE2E, TheFirstCursorKeyAfterFgMovesTheCursor) {
  const StopCase& c = GetParam();
  DemoFolder demo;
  TmuxSession tmux;
  pid_t pid = start_as_job(demo, tmux, c.term);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, c.signal), 0);
  ASSERT_TRUE(shell_saw_stop(demo, tmux));
  // The shell reads lines again.
  ASSERT_TRUE(terminal_modes(tmux).count("icanon"));
  if (c.signal == SIGTSTP) {
    EXPECT_EQ(tmux.display("#{alternate_on} #{keypad_cursor_flag}"), "0 0") << "given back while stopped";
  }

  test::write_file(demo.file("go"), "");
  ASSERT_TRUE(tmux.wait_for([&](const std::string& screen) {
    return screen.find(DemoFolder::EDITOR_HINT) != std::string::npos && terminal_modes(tmux).count("-icanon") &&
           tmux.display("#{keypad_cursor_flag}") == "1";
  })) << "keys one by one and keypad transmit mode before any key is read: " << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"Down"}, "L:2 "));
  EXPECT_EQ(tmux.last_capture().find("Main menu"), std::string::npos) << tmux.last_capture();
  demo.quit(tmux);
}

INSTANTIATE_TEST_SUITE_P(Terminals, StopAndContinueE2E,
                         ::testing::Values(StopCase{SIGTSTP, "tmux-256color"}, StopCase{SIGTSTP, "xterm-256color"},
                                           StopCase{SIGTSTP, "vt100"}, StopCase{SIGSTOP, "tmux-256color"}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           std::string name = std::string(info.param.signal == SIGTSTP ? "Tstp_" : "Stop_") +
                                              info.param.term;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

struct EndingCase {
  int signal;
  const char* name;
};

const EndingCase ENDING_SIGNALS[] = {{SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"}};

std::string case_name(const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; }

class EndingSignalE2E : public ::testing::TestWithParam<EndingCase> {};

// A signal that ends the program gives the terminal back as it was found,
// says so on standard error and ends with 128 and the signal's number.
TEST_P(EndingSignalE2E, GivesTheTerminalBackAndEnds) {
  const EndingCase& c = GetParam();
  DemoFolder demo;
  TmuxSession tmux;
  pid_t pid = start_on_demo(demo, tmux);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, c.signal), 0);
  EXPECT_EQ(demo.exit_status(), std::to_string(128 + c.signal) + "\n");
  EXPECT_EQ(demo.errors(), std::string("MIVO_RG: ended by ") + c.name + "\r\n");
  expect_terminal_given_back(tmux);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalE2E, ::testing::ValuesIn(ENDING_SIGNALS), case_name);

// A sheet changed and not saved when a signal ends the program is kept in
// the unsaved file, and the next start offers it as a sheet of its own.
TEST(UnsavedChangesE2E, ASignalKeepsTheChangesAndTheNextStartBringsThemBack) {
  for (const EndingCase& c : {EndingCase{SIGHUP, "SIGHUP"}, EndingCase{SIGTERM, "SIGTERM"}}) {
    SCOPED_TRACE(c.name);
    DemoFolder demo;
    const std::string stored = test::read_file(demo.file("demo.rs"));
    pid_t pid = 0;
    {
      TmuxSession tmux;
      pid = start_on_demo(demo, tmux);
      ASSERT_GT(pid, 0);
      // A literal on the sheet's empty line 4.
      ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Down", "Down", "Enter"}, "Text literal"));
      tmux.send_keys({"l"});
      tmux.send_text("unsaved words");
      ASSERT_TRUE(keys_then(tmux, {"Enter"}, "unsaved words"));
      ASSERT_EQ(::kill(pid, c.signal), 0);
      EXPECT_EQ(demo.exit_status(), std::to_string(128 + c.signal) + "\n");
      EXPECT_EQ(demo.errors(), std::string("MIVO_RG: ended by ") + c.name +
                                   "\r\nMIVO_RG: unsaved changes kept in demo.rs.unsaved\r\n");
      expect_terminal_given_back(tmux);
    }
    EXPECT_EQ(test::read_file(demo.file("demo.rs")), stored);
    EXPECT_NE(test::read_file(demo.file("demo.rs.unsaved")).find("unsaved words"), std::string::npos);

    std::filesystem::remove(demo.file("rc"));
    TmuxSession again;
    demo.start(again);
    ASSERT_TRUE(again.wait_for_text("Unsaved changes recovered -- see Load sheet")) << again.last_capture();
    ASSERT_TRUE(keys_then(again, {"Escape", "l"}, "*default* (recovered)"));
    ASSERT_TRUE(keys_then(again, {"Enter"}, "unsaved words"));
    EXPECT_FALSE(std::filesystem::exists(demo.file("demo.rs.unsaved")));
    demo.quit(again);
  }
}

// Makes the demo's viewer a script with this body, which first writes its
// process id to "viewer.pid".
void use_viewer(const DemoFolder& demo, const std::string& body) {
  test::write_file(demo.file("viewer"), "#!/bin/sh\necho $$ >viewer.pid.tmp && mv viewer.pid.tmp viewer.pid\n" + body);
}

// Opens the report of the sheet at start in the viewer, which must say
// "viewer running".
::testing::AssertionResult view_report(TmuxSession& tmux) {
  auto shown = keys_then(tmux, {"Escape"}, "Print report    [P]");
  if (shown) shown = keys_then(tmux, {"p"}, "Report complete. And now?");
  if (shown) shown = keys_then(tmux, {"v"}, "viewer running");
  return shown;
}

// Starts mivo_rg as a job of a shell (start_as_job) with a viewer of this
// body, and opens the report in it; mivo_rg's process id, or 0.
pid_t view_in_job(const DemoFolder& demo, TmuxSession& tmux, const std::string& viewer_body) {
  use_viewer(demo, viewer_body);
  pid_t pid = start_as_job(demo, tmux);
  EXPECT_TRUE(view_report(tmux));
  return ::testing::Test::HasFailure() ? 0 : pid;
}

// Ctrl+C in the viewer is the viewer's: one that catches it goes on, and so
// does mivo_rg, which takes the terminal back when the viewer ends.
TEST(ViewerE2E, CtrlCInAViewerThatCatchesItLeavesBothRunning) {
  DemoFolder demo;
  TmuxSession tmux;
  pid_t pid = view_in_job(demo, tmux,
                          "trap 'echo viewer interrupted' INT\n"
                          "echo viewer running\n"
                          "while :; do read -r line && [ \"$line\" = q ] && exit 0; done\n");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(keys_then(tmux, {"C-c"}, "viewer interrupted"));
  EXPECT_TRUE(running(pid));
  tmux.send_text("q");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
  EXPECT_EQ(tmux.last_capture().find(">>>"), std::string::npos) << "the viewer ended normally";
  demo.quit(tmux);
}

// A viewer that does not catch Ctrl+C ends by it: it starts with the default
// disposition although mivo_rg ignores the signal meanwhile. mivo_rg goes on.
TEST(ViewerE2E, CtrlCEndsAViewerThatDoesNotCatchItAndMivoGoesOn) {
  DemoFolder demo;
  TmuxSession tmux;
  pid_t pid = view_in_job(demo, tmux, "echo viewer running\nexec sleep 60\n");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(keys_then(tmux, {"C-c"}, "Command failed -- check config"));
  EXPECT_TRUE(running(pid));
  demo.quit(tmux);
}

// Ctrl+Z in the viewer stops it and mivo_rg together; after fg the viewer
// still has the terminal, reading lines as before, and mivo_rg takes it
// back only when the viewer ends.
TEST(ViewerE2E, CtrlZInTheViewerStopsBothAndFgGivesTheTerminalToTheViewerAgain) {
  DemoFolder demo;
  TmuxSession tmux;
  ASSERT_GT(view_in_job(demo, tmux,
                        "echo viewer running\n"
                        "read -r line; echo \"viewer got $line\"\n"
                        "read -r line\n"),
            0);
  tmux.send_keys({"C-z"});
  ASSERT_TRUE(shell_saw_stop(demo, tmux));
  test::write_file(demo.file("go"), "");
  ASSERT_TRUE(tmux.wait_for([&](const std::string&) { return !std::filesystem::exists(demo.file("stopped")); }));
  tmux.send_text("hello");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "viewer got hello"));
  EXPECT_EQ(tmux.last_capture().find(DemoFolder::EDITOR_HINT), std::string::npos) << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
  demo.quit(tmux);
}

class SignalWhileViewingE2E : public ::testing::TestWithParam<EndingCase> {};

// HUP or TERM while the viewer runs ends the viewer first, then mivo_rg.
TEST_P(SignalWhileViewingE2E, EndsTheViewerAndTheProgram) {
  const EndingCase& c = GetParam();
  DemoFolder demo;
  use_viewer(demo, "echo viewer running\nexec sleep 60\n");
  TmuxSession tmux;
  pid_t pid = start_on_demo(demo, tmux);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(view_report(tmux));
  pid_t viewer = pid_in(demo.file("viewer.pid"));
  ASSERT_GT(viewer, 0);
  ASSERT_EQ(::kill(pid, c.signal), 0);
  EXPECT_EQ(demo.exit_status(), std::to_string(128 + c.signal) + "\n");
  EXPECT_EQ(demo.errors(), std::string("MIVO_RG: ended by ") + c.name + "\r\n");
  EXPECT_FALSE(running(viewer)) << "the viewer was ended and collected";
  if (running(viewer)) ::kill(viewer, SIGKILL);
  expect_terminal_given_back(tmux);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileViewingE2E,
                         ::testing::Values(EndingCase{SIGHUP, "SIGHUP"}, EndingCase{SIGTERM, "SIGTERM"}), case_name);

}  // namespace
}  // namespace mivo
