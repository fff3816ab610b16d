// Tests that the report and the unsaved changes are never readable by more people than the database file,
// whatever the umask, and that nothing planted at their names lends them its mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "support/other_user.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::sheet_block;
using test::write_file;

// Runs the program with database files of various modes and compares the mode of the file it
// writes with the one expected. Each ModeCase gives the database's mode, the umask and what plant
// puts at the file's name beforehand; mode_of then reads the result. The report test goes through
// the whole table, and the test of unsaved changes takes only the cases with nothing or a link at
// the name. A separate test, for root only, checks that the report gets the database's group.
const std::string NAMES_SHEET = sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 10, 8, "name"}});

// What stands at a file's name before it is written.
enum class Planted { nothing, own_file, link, another_users_file };

// Puts a file of that mode (or a link to one) at the name.
void plant(const test::Program& p, const std::string& name, Planted planted, mode_t mode) {
  const std::string victim = p.dir.file("planted-target");
  switch (planted) {
    case Planted::nothing: return;
    case Planted::own_file:
    case Planted::another_users_file:
      write_file(name, "");
      // The umask cuts the mode a new file is created with but not what chmod sets, so the planted
      // mode is exact. A failed ASSERT leaves only plant; the calling test goes on with the
      // failure recorded.
      ASSERT_EQ(::chmod(name.c_str(), mode), 0);
      if (planted == Planted::another_users_file) {
        std::optional<test::OtherUser> other = test::other_user();
        ASSERT_TRUE(other.has_value());
        ASSERT_EQ(::chown(name.c_str(), other->uid, other->gid), 0);
        // A change of owner may clear the set-user-ID and set-group-ID bits, so the mode is set
        // once more after it.
        ASSERT_EQ(::chmod(name.c_str(), mode), 0);
      }
      return;
    case Planted::link:
      write_file(victim, "");
      ASSERT_EQ(::chmod(victim.c_str(), mode), 0);
      std::filesystem::create_symlink(victim, name);
      return;
  }
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  // lstat looks at the name itself. If the program had written through a planted link, the link's
  // own mode would be read here, not that of its target.
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

struct ModeCase {
  const char* what;
  mode_t database;
  mode_t umask;
  Planted planted;
  mode_t planted_mode;
  mode_t expected;
};

// For a new file, a link or another user's file, the expected mode is the database's less the
// umask: 0640 under 077 gives 0600. An older file of the user's own limits it further: 0600 stays
// 0600 under a database of 0644, while 0666 is cut to 0640 by a database of 0640.
const ModeCase CASES[] = {
    {"a private database, no umask", 0600, 0, Planted::nothing, 0, 0600},
    {"a private database, umask 022", 0600, 022, Planted::nothing, 0, 0600},
    {"a group's database, umask 022", 0640, 022, Planted::nothing, 0, 0640},
    {"a group's database, umask 077", 0640, 077, Planted::nothing, 0, 0600},
    {"a public database, no umask", 0644, 0, Planted::nothing, 0, 0644},
    {"an older report of 0666 over a private database", 0600, 022, Planted::own_file, 0666, 0600},
    {"an older report of 0666 over a group's database", 0640, 022, Planted::own_file, 0666, 0640},
    {"an older report of 0600 keeps its mode", 0644, 022, Planted::own_file, 0600, 0600},
    {"a planted link to a file of 0666", 0640, 0, Planted::link, 0666, 0640},
    {"a planted link to a file of 0600", 0644, 022, Planted::link, 0600, 0644},
    {"another user's file of 0666", 0640, 0, Planted::another_users_file, 0666, 0640},
};

TEST(FileModesTest, TheReportIsNoMoreReadableThanTheDatabase) {
  for (const ModeCase& c : CASES) {
    SCOPED_TRACE(c.what);
    if (c.planted == Planted::another_users_file && !test::other_user()) {
      std::cout << "skipped \"" << c.what << "\": another user's file needs the tests to run as root\n";
      // Only this case is passed over; GTEST_SKIP would leave the whole test and drop the cases
      // after it.
      continue;
    }
    test::Program p;
    p.write_sheets(NAMES_SHEET);
    ASSERT_EQ(::chmod((p.base + ".db").c_str(), c.database), 0);
    const std::string report = p.base + ".rpt";
    plant(p, report, c.planted, c.planted_mode);
    // The umask belongs to the whole process, so it is changed after the fixture's files are made
    // and put back before the checks. An ASSERT between the two calls could return early and leave
    // it changed for later tests.
    mode_t mask = ::umask(c.umask);
    int status = p.run("<Esc>pf<Esc>q");
    ::umask(mask);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(mode_of(report), c.expected);
  }
}

TEST(FileModesTest, TheReportTakesTheDatabasesGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give the database a group of its own choosing";
  test::Program p;
  p.write_sheets(NAMES_SHEET);
  // An owner of -1 leaves the owner as it is, so only the group changes.
  ASSERT_EQ(::chown((p.base + ".db").c_str(), static_cast<uid_t>(-1), 4321), 0);
  ASSERT_EQ(::chmod((p.base + ".db").c_str(), 0640), 0);
  EXPECT_EQ(p.run("<Esc>pf<Esc>q"), 0);
  struct stat st {};
  ASSERT_EQ(::stat((p.base + ".rpt").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, 4321u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileModesTest, TheUnsavedChangesAreNoMoreReadableThanTheDatabase) {
  for (const ModeCase& c : CASES) {
    // An unsaved file of the user's own is brought back at the start, and
    // is gone by the signal; another user's is left alone, and nothing is
    // kept over it (UnsavedFileTest).
    if (c.planted == Planted::own_file || c.planted == Planted::another_users_file) continue;
    SCOPED_TRACE(c.what);
    test::Program p;
    p.write_sheets(NAMES_SHEET);
    ASSERT_EQ(::chmod((p.base + ".db").c_str(), c.database), 0);
    const std::string unsaved = p.base + ".rs.unsaved";
    plant(p, unsaved, c.planted, c.planted_mode);
    mode_t mask = ::umask(c.umask);
    // The signal is queued behind the keys, so the new literal is already on the sheet, and not
    // saved, when SIGTERM ends the program.
    p.term.push_keys("<Down><Right><Enter>lnew<Enter>");
    p.term.push_signal(SIGTERM);
    App app(p.term, p.platform);
    int status = app.run({p.base, p.config});
    ::umask(mask);
    // The status follows the shell's convention of 128 plus the signal number, 143 for SIGTERM.
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(p.platform.error_output,
              "MIVO_RG: ended by SIGTERM\r\nMIVO_RG: unsaved changes kept in " + unsaved + "\r\n");
    EXPECT_EQ(mode_of(unsaved), c.expected);
  }
}

}  // namespace
}  // namespace mivo
