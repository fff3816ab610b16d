// The demo as end-to-end tests use it: a scratch folder with the database
// made by the real mivo_mkdb from the example CSV file, the example sheets,
// and the example configuration with a viewer and a printer that record how
// they were called.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/pane_cells.h"
#include "support/tmux.h"

namespace mivo::test {

class DemoFolder {
 public:
  // Makes the folder; mkdb_options go to mivo_mkdb before its file names.
  explicit DemoFolder(const std::vector<std::string>& mkdb_options = {}) {
    const std::string examples = MIVO_DEMO_DIR;
    std::string command = shell_quote(MIVO_MKDB_BINARY);
    for (const std::string& o : mkdb_options) command += " " + shell_quote(o);
    command += " " + shell_quote(examples + "/customers.csv") + " " + shell_quote(file("demo")) + " 2>&1";
    CommandResult made = run_shell(command);
    EXPECT_EQ(made.status, 0) << made.output;
    // Its one line of summary, and nothing else on either output.
    EXPECT_EQ(made.output.rfind("mivo_mkdb: " + file("demo") + ".db, .x, .tg: 6 fields, 40 records, ", 0), 0u)
        << made.output;
    EXPECT_EQ(std::count(made.output.begin(), made.output.end(), '\n'), 1) << made.output;
    std::filesystem::copy_file(examples + "/demo.rs", file("demo.rs"));
    std::filesystem::copy_file(examples + "/demo.rs.layout", file("demo.rs.layout"));
    write_file(file("viewer"), recorder("viewer"));
    write_file(file("printer"), recorder("printer"));
    std::filesystem::permissions(file("viewer"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(file("printer"), std::filesystem::perms::owner_all);
    write_file(file("mivo.cfg"), read_file(examples + "/mivo.cfg") + "rg-view-command = " + file("viewer") +
                                     "\nrg-print-command = " + file("printer") + "\n");
  }

  std::string file(const std::string& name) const { return dir_.file(name); }

  // Starts mivo_rg on the demo in this folder and waits for the editor.
  void start(TmuxSession& tmux) const {
    tmux.start({MIVO_RG_BINARY, "demo", "mivo.cfg"}, dir_.path().string(), file("err"), file("rc"));
    ASSERT_TRUE(tmux.wait_for_text(EDITOR_HINT)) << tmux.last_capture();
  }

  // Waits for mivo_rg to end; its exit status and what it wrote to standard error.
  std::string exit_status() const { return wait_for_file(file("rc")); }
  std::string errors() const { return read_file(file("err")); }
  // Ends the run: quit from the main menu, answering the abandon question
  // with yes when it comes; then the exit status must be 0 and standard
  // error empty.
  void quit(TmuxSession& tmux) const {
    tmux.send_keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for_text("Quit to Mivo    [Q]")) << tmux.last_capture();
    tmux.send_keys({"q"});
    std::string rc = file("rc");
    bool asked = false;
    tmux.wait_for([&](const std::string& s) {
      asked = s.find("[Y] lose changes") != std::string::npos;
      return asked || std::filesystem::exists(rc);
    });
    if (asked) tmux.send_keys({"y"});
    EXPECT_EQ(exit_status(), "0\n");
    EXPECT_EQ(errors(), "");
  }

  static constexpr const char* EDITOR_HINT = "[Arrow keys]=navigate, [ENTER]=edit, [ESC]=menu";

 private:
  // A stand-in program that writes its argument count and arguments, one a
  // line, to <name>.args and copies the file it was given to <name>.copy.
  std::string recorder(const std::string& name) const {
    std::string args = shell_quote(file(name + ".args"));
    return "#!/bin/sh\n"
           "cp \"$1\" " + shell_quote(file(name + ".copy")) + "\n"
           "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > " + args + ".tmp\n"
           "mv " + args + ".tmp " + args + "\n";
  }

  TempDir dir_;
};

// Sends the keys and waits until the screen shows the text.
inline ::testing::AssertionResult keys_then(TmuxSession& tmux, const std::vector<std::string>& keys,
                                            const std::string& text) {
  tmux.send_keys(keys);
  if (tmux.wait_for_text(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" after " << ::testing::PrintToString(keys)
                                       << " on:\n" << tmux.last_capture();
}

}  // namespace mivo::test
