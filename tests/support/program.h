// The whole program in-process: real files in a scratch folder, the memory
// terminal for the screen and keys, a fake platform for programs run.
#pragma once

#include <string>
#include <vector>

#include "app/app.h"
#include "support/memory_terminal.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"

namespace mivo::test {

struct Program {
  // A database "db" with three fields and three tagged records, and a
  // configuration file "db.cfg" holding the given lines.
  explicit Program(const std::string& config_lines = "show-hints = 1\n") {
    write_database(base, DatabaseSpec{.fields = {"name", "city", "phone"},
                                      .records = {{"Hansen", "Oslo", "22 11"},
                                                  {"Berg", "Bergen", "55 66"},
                                                  {"Lie", "Trondheim", "73 44"}}});
    write_file(config, config_lines);
  }

  // Runs the program on the keys; the exit code.
  int run(const std::string& keys) {
    term.push_keys(keys);
    App app(term, platform);
    return app.run({base, config});
  }

  std::string sheets() const { return read_file(base + ".rs"); }
  std::string work_file() const { return read_file(base + ".rs-"); }
  void write_sheets(const std::string& bytes) const { write_file(base + ".rs", bytes); }

  TempDir dir;
  std::string base = dir.file("db");
  std::string config = dir.file("db.cfg");
  MemoryTerminal term;
  FakePlatform platform;
};

}  // namespace mivo::test

namespace mivo::test {

// The text of the message on the message line of a screen, or "" for none.
inline std::string message_on(const ScreenGrid& grid, int status_row = 21) {
  std::string row = grid.row_text(status_row);
  std::size_t start = row.find(">>> ");
  std::size_t end = row.rfind(" <<<");
  if (start == std::string::npos || end == std::string::npos || end < start) return "";
  return row.substr(start + 4, end - start - 4);
}

// The hint line's text without the blanks around it.
inline std::string hint_on(const ScreenGrid& grid, int hint_row = 23) {
  std::string row = grid.row_text(hint_row);
  row = row.substr(0, row.size() - 2);  // the "|\n" of the edge
  std::size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

}  // namespace mivo::test
