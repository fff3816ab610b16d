// Tests that a signal ending the program keeps the current sheet's unsaved
// changes, and that the next start brings them back as a sheet to load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "support/faulty_files.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::message_on;
using test::Program;
using test::read_file;
using test::sheet_block;

const std::vector<int> DEFAULTS = {4, 72, 0, 60, 0};
const std::string STORED = sheet_block("*default*", DEFAULTS, {{0, 0, 0, 3, 24, "old"}});
// A literal "new" at column 1 of line 1.
const std::string EDIT = "<Down><Right><Enter>lnew<Enter>";
const std::string EDITED = sheet_block("*default*", DEFAULTS, {{0, 0, 0, 3, 24, "old"}, {1, 1, 0, 3, 24, "new"}});

// Runs the program on the keys, then the signal where the keys end.
int run_until_signal(Program& p, const std::string& keys, int signal) {
  p.term.push_keys(keys);
  p.term.push_signal(signal);
  App app(p.term, p.platform);
  return app.run({p.base, p.config});
}

TEST(UnsavedChangesTest, ASignalKeepsTheChangesAndTheNextStartOffersThemAsASheet) {
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"in the editor", EDIT},
      {"in the main menu", EDIT + "<Esc>"},
      {"while a report is written", EDIT + "<Esc>p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.write_sheets(STORED);
    EXPECT_EQ(run_until_signal(p, c.keys, SIGTERM), 128 + SIGTERM);
    const std::string unsaved = p.base + ".rs.unsaved";
    EXPECT_EQ(p.platform.error_output,
              "MIVO_RG: ended by SIGTERM\r\nMIVO_RG: unsaved changes kept in " + unsaved + "\r\n");
    EXPECT_EQ(read_file(unsaved), EDITED);
    EXPECT_EQ(p.sheets(), STORED);
    EXPECT_EQ(p.term.releases(), 1);

    // The next start says so, lists the sheet and loads it.
    Program next;
    next.base = p.base;
    next.config = p.config;
    EXPECT_EQ(next.run("<Snap><Esc>l<Snap><Enter><Snap><Esc>q"), 0);
    EXPECT_EQ(message_on(next.term.snapshot(0)), "Unsaved changes recovered -- see Load sheet");
    EXPECT_EQ(next.term.snapshot(1).text({3, 4, 9, 30}), "*default* (recovered) |\n"
                                                         "*default*             |\n");
    EXPECT_EQ(next.term.snapshot(2).text({1, 3, 0, 30}), "         *default* (recovered) |\n"
                                                         "    old                        |\n"
                                                         "     new                       |\n");
    EXPECT_EQ(next.sheets(),
              sheet_block("*default* (recovered)", DEFAULTS, {{0, 0, 0, 3, 24, "old"}, {1, 1, 0, 3, 24, "new"}}) + STORED);
    EXPECT_FALSE(test::file_exists(unsaved));
  }
}

// A field that floats when the signal comes: a moved one is kept where it
// was picked up, a floating copy is left out (its original is in place).
TEST(UnsavedChangesTest, AFloatingFieldIsKeptWhereItWasPickedUp) {
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"a new literal moved with m", EDIT + "m<Down><Down><Right>"},
      {"a new literal moved from the menu", EDIT + "<Enter>m<Down><Down>"},
      {"a copy of a new literal", EDIT + "c<Down><Down><Right>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.write_sheets(STORED);
    EXPECT_EQ(run_until_signal(p, c.keys, SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(read_file(p.base + ".rs.unsaved"), EDITED);
  }
}

// A lock that another program holds for good does not cost the changes.
TEST(UnsavedChangesTest, TheChangesAreKeptWhenTheLockCannotBeHad) {
  Program p;
  p.write_sheets(STORED);
  PosixFiles posix;
  test::FaultyFiles files(posix);
  files.only_for(p.base + ".rs.lock");
  files.fail(test::FileOp::lock, 1);
  p.platform.use_files(files);
  EXPECT_EQ(run_until_signal(p, EDIT, SIGHUP), 128 + SIGHUP);
  EXPECT_TRUE(files.failed());
  EXPECT_EQ(p.platform.error_output,
            "MIVO_RG: ended by SIGHUP\r\nMIVO_RG: unsaved changes kept in " + p.base + ".rs.unsaved\r\n");
  EXPECT_EQ(read_file(p.base + ".rs.unsaved"), EDITED);
}

// What stands at the unsaved file's name and is no file of the user's own
// is named for what it is at the start, not taken for a failed store.
TEST(UnsavedChangesTest, AStartSaysWhyTheUnsavedFileWasNotRead) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    Program p;
    p.write_sheets(STORED);
    const std::string unsaved = p.base + ".rs.unsaved";
    if (fifo) ASSERT_EQ(::mkfifo(unsaved.c_str(), 0600), 0);
    else std::filesystem::create_directory(unsaved);
    EXPECT_EQ(p.run("<Snap><Esc>q"), 0);
    EXPECT_EQ(message_on(p.term.snapshot(0)), "Unsaved changes file not read: not a plain file of yours");
    EXPECT_EQ(p.sheets(), STORED);
  }
}

// The terminal going away (its window closed) keeps the changes too.
TEST(UnsavedChangesTest, TheTerminalLostKeepsTheChanges) {
  Program p;
  p.write_sheets(STORED);
  p.term.push_keys(EDIT);
  p.term.push_terminal_lost();
  App app(p.term, p.platform);
  EXPECT_EQ(app.run({p.base, p.config}), 1);
  EXPECT_EQ(p.platform.error_output,
            "MIVO_RG: terminal lost\r\nMIVO_RG: unsaved changes kept in " + p.base + ".rs.unsaved\r\n");
  EXPECT_EQ(read_file(p.base + ".rs.unsaved"), EDITED);
}

TEST(UnsavedChangesTest, WithoutChangesNothingIsKept) {
  for (const std::string& keys : {std::string(), EDIT + "<Esc>s"}) {
    Program p;
    p.write_sheets(STORED);
    EXPECT_EQ(run_until_signal(p, keys, SIGHUP), 128 + SIGHUP);
    EXPECT_EQ(p.platform.error_output, "MIVO_RG: ended by SIGHUP\r\n") << keys;
    EXPECT_FALSE(test::file_exists(p.base + ".rs.unsaved")) << keys;
  }
}

// Changes that cannot be kept are said to be lost, and nothing else changes.
TEST(UnsavedChangesTest, ChangesThatCannotBeKeptAreSaidToBeLost) {
  Program p;
  p.write_sheets(STORED);
  std::filesystem::create_directory(p.base + ".rs.unsaved+");
  EXPECT_EQ(run_until_signal(p, EDIT, SIGQUIT), 128 + SIGQUIT);
  EXPECT_EQ(p.platform.error_output,
            "MIVO_RG: ended by SIGQUIT\r\nMIVO_RG: unsaved changes lost: failed to create sheet file\r\n");
  EXPECT_FALSE(test::file_exists(p.base + ".rs.unsaved"));
  EXPECT_EQ(p.sheets(), STORED);
}

}  // namespace
}  // namespace mivo
