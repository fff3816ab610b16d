// Tests for where mivo_report --output writes: through a device, a FIFO or a link as the shell's ">" would,
// over a regular file of the user's own by a rename, never over one of the database's own files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "report/report_command.h"
#include "support/fixtures.h"
#include "support/other_user.h"

namespace mivo::report_tool {
namespace {

using test::file_exists;
using test::read_file;
using test::write_file;

const std::string REPORT = "Hansen\nLie\n\f";

struct Outcome {
  int status;
  std::string err;
};

// A database "db" of two records, its sheets file and a configuration asking
// for LF line ends, in a fresh folder.
struct OutputWorld {
  OutputWorld() {
    test::write_database(base, {.fields = {"name"}, .records = {{"Hansen"}, {"Lie"}}});
    write_file(config, "rg-add-cr = 0\n");
    write_file(base + ".rs", test::sheet_block("*default*", {0, 40, 0, 60, 0}, {{0, 0, 1, 10, 0, "name"}}));
  }
  Outcome report_to(const std::string& output) {
    std::ostringstream out;
    std::ostringstream err;
    int status = run_report({"--output", output, base, config}, out, err, files, false);
    return {status, err.str()};
  }
  std::string file(const std::string& name) const { return dir.file(name); }

  test::TempDir dir;
  std::string base = dir.file("db");
  std::string config = dir.file("db.cfg");
  PosixFiles files;
};

struct stat link_status(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A device node in the test folder with the numbers of one of the system's.
bool make_device(const std::string& path, unsigned major, unsigned minor) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

TEST(ReportOutputTest, ALinkIsFollowedToWhatItNamesAndStays) {
  OutputWorld w;
  write_file(w.file("kept.txt"), "old");
  std::filesystem::create_symlink(w.file("kept.txt"), w.file("to-file"));
  std::filesystem::create_symlink("to-file", w.file("to-link"));
  std::filesystem::create_symlink("made.txt", w.file("to-nothing"));
  const struct {
    const char* link;
    const char* lands_in;
  } cases[] = {{"to-file", "kept.txt"}, {"to-link", "kept.txt"}, {"to-nothing", "made.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    write_file(w.file("kept.txt"), "old");
    Outcome r = w.report_to(w.file(c.link));
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_TRUE(S_ISLNK(link_status(w.file(c.link)).st_mode)) << "the link stays a link";
    EXPECT_TRUE(S_ISREG(link_status(w.file(c.lands_in)).st_mode));
    EXPECT_EQ(read_file(w.file(c.lands_in)), REPORT);
  }
}

// Devices in place, as root: one that takes everything, one that is full.
// The node is still the same device afterwards.
TEST(ReportOutputTest, ADeviceIsWrittenInPlace) {
  OutputWorld w;
  if (!make_device(w.file("null"), 1, 3) || !make_device(w.file("full"), 1, 7)) {
    GTEST_SKIP() << "device nodes cannot be made here (mknod needs root)";
  }
  std::filesystem::create_symlink(w.file("null"), w.file("to-null"));
  const struct {
    const char* name;
    const char* node;
    int status;
    std::string err;
  } cases[] = {
      {"null", "null", EXIT_DONE, ""},
      {"to-null", "null", EXIT_DONE, ""},
      {"full", "full", EXIT_REFUSED, "mivo_report: " + w.file("full") + ": Cannot write report file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dev_t device = link_status(w.file(c.node)).st_rdev;
    Outcome r = w.report_to(w.file(c.name));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    struct stat st = link_status(w.file(c.node));
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "still a device";
    EXPECT_EQ(st.st_rdev, device);
  }
  EXPECT_TRUE(S_ISLNK(link_status(w.file("to-null")).st_mode));
  // Nothing was left beside them.
  EXPECT_FALSE(file_exists(temporary_name_for(w.file("null"))));
}

TEST(ReportOutputTest, AFifoIsWrittenToItsReader) {
  OutputWorld w;
  const std::string fifo = w.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int got[2];
  ASSERT_EQ(::pipe(got), 0);
  pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    // Reads the FIFO to its end and hands on what came; ends within
    // seconds should nobody ever write it.
    ::alarm(5);
    ::close(got[0]);
    int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) (void)!::write(got[1], buffer, n);
    ::_exit(fd >= 0 ? 0 : 1);
  }
  ::close(got[1]);
  Outcome r = w.report_to(fifo);
  std::string received;
  char buffer[256];
  for (ssize_t n; (n = ::read(got[0], buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(got[0]);
  EXPECT_EQ(test::exit_status_of(reader), 0);
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(received, REPORT);
  EXPECT_TRUE(S_ISFIFO(link_status(fifo).st_mode)) << "still a FIFO";
}

// The user's own file is replaced; another user's is written where it stands,
// keeping its owner, its mode and its other names.
TEST(ReportOutputTest, OnlyARegularFileOfTheUsersOwnIsReplaced) {
  OutputWorld w;
  const std::string own = w.file("own.txt");
  write_file(own, "an older report, longer than the new one");
  const ino_t own_inode = link_status(own).st_ino;
  Outcome r = w.report_to(own);
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(read_file(own), REPORT);
  EXPECT_NE(link_status(own).st_ino, own_inode) << "a new file renamed over it";

  std::optional<test::OtherUser> other = test::other_user();
  if (!other) GTEST_SKIP() << "another user's file needs the tests to run as root";
  const std::string theirs = w.file("theirs.txt");
  write_file(theirs, "their older report, longer than the new one");
  ASSERT_EQ(::chown(theirs.c_str(), other->uid, other->gid), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0664), 0);
  ASSERT_EQ(::link(theirs.c_str(), w.file("their-other-name").c_str()), 0);
  const struct stat before = link_status(theirs);
  r = w.report_to(theirs);
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(read_file(theirs), REPORT);
  EXPECT_EQ(read_file(w.file("their-other-name")), REPORT);
  const struct stat after = link_status(theirs);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, other->uid);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
}

// A sheet that cannot be printed is refused before the output is opened:
// nothing is written to standard output, and neither a file of the user's
// own nor another user's file, which would be emptied to be written where
// it stands, is touched.
TEST(ReportOutputTest, ASheetThatCannotBePrintedLeavesEveryOutputAsItWas) {
  OutputWorld w;
  // A page of two lines, both taken by the page header and footer.
  write_file(w.base + ".rs", test::sheet_block("*default*", {0, 40, 0, 2, 0},
                                               {{0, 0, 0, 4, 0, "Head"}, {0, 1, 0, 4, 0, "Foot"}}));
  write_file(w.base + ".rs.layout", "sheet *default*\nline 1 page-header\nline 2 page-footer\n");
  const std::string refusal =
      "mivo_report: " + w.base + ".rs: sheet \"*default*\": Page header and footer leave no room on a page\n";
  std::vector<std::string> outputs = {w.file("own.txt")};
  write_file(outputs[0], "an older report");
  if (std::optional<test::OtherUser> other = test::other_user()) {
    outputs.push_back(w.file("theirs.txt"));
    write_file(outputs[1], "their older report");
    ASSERT_EQ(::chown(outputs[1].c_str(), other->uid, other->gid), 0);
  } else {
    std::cout << "another user's file left out: it needs the tests to run as root\n";
  }
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    const std::string before = read_file(output);
    Outcome r = w.report_to(output);
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.err, refusal);
    EXPECT_EQ(read_file(output), before);
  }
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_report({"--output", "-", w.base, w.config}, out, err, w.files, false), EXIT_REFUSED);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), refusal);
}

// Every file of the database, and the configuration, by its own name, through
// a link, by another path or another name for the same file; present or not.
TEST(ReportOutputTest, TheDatabasesOwnFilesAndTheConfigurationAreRefused) {
  OutputWorld w;
  write_file(w.base + ".rs-", "the work file");
  write_file(w.base + ".rs.unsaved", "unsaved changes");
  write_file(w.base + ".rs.layout", "sheet *default*\nline 1 report-header\n");
  std::filesystem::create_directory(w.file("sub"));
  std::filesystem::create_symlink(w.base + ".rs", w.file("sub/to-sheets"));
  std::filesystem::create_symlink(w.base + ".lock", w.file("to-missing-lock"));
  ASSERT_EQ(::link((w.base + ".x").c_str(), w.file("index-too").c_str()), 0);
  const std::string database_file = "is one of the database's files; no report is written over it";
  const struct {
    std::string named;
    std::string file;  // the file that must stay as it was
    std::string reason;
  } cases[] = {
      {w.base + ".db", w.base + ".db", database_file},
      {w.base + ".x", w.base + ".x", database_file},
      {w.base + ".tg", w.base + ".tg", database_file},
      {w.base + ".rs", w.base + ".rs", database_file},
      {w.base + ".rs-", w.base + ".rs-", database_file},
      {w.base + ".rs.unsaved", w.base + ".rs.unsaved", database_file},
      {w.base + ".rs.lock", w.base + ".rs.lock", database_file},
      {w.base + ".lock", w.base + ".lock", database_file},
      {w.base + ".db+", w.base + ".db+", database_file},
      {w.base + ".x+", w.base + ".x+", database_file},
      {w.base + ".tg+", w.base + ".tg+", database_file},
      {w.base + ".tg+.tmp", w.base + ".tg+.tmp", database_file},
      {w.base + ".rs.layout", w.base + ".rs.layout", database_file},
      {w.base + ".rs.layout+", w.base + ".rs.layout+", database_file},
      {w.base + ".rs.unsaved.layout", w.base + ".rs.unsaved.layout", database_file},
      {w.base + ".rs.unsaved.layout+", w.base + ".rs.unsaved.layout+", database_file},
      {w.file("sub/to-sheets"), w.base + ".rs", database_file},
      {w.file("sub/../db.tg"), w.base + ".tg", database_file},
      {w.file("to-missing-lock"), w.base + ".lock", database_file},
      {w.file("index-too"), w.base + ".x", database_file},
      {w.config, w.config, "is the configuration file; no report is written over it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const bool there = file_exists(c.file);
    const std::string bytes = there ? read_file(c.file) : "";
    Outcome r = w.report_to(c.named);
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.err, "mivo_report: " + c.named + ": " + c.reason + "\n");
    EXPECT_EQ(file_exists(c.file), there);
    if (there) {
      EXPECT_EQ(read_file(c.file), bytes);
    }
  }
}

// Whatever the umask, a report elsewhere is readable by nobody whom the
// database file keeps out; an older report's wider mode is not kept.
TEST(ReportOutputTest, AReportElsewhereIsNoMoreReadableThanTheDatabase) {
  OutputWorld w;
  ASSERT_EQ(::chmod((w.base + ".db").c_str(), 0600), 0);
  const std::string named = w.file("elsewhere.txt");
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "over an older report of mode 0666" : "a new file");
    std::filesystem::remove(named);
    if (older) {
      write_file(named, "old");
      ASSERT_EQ(::chmod(named.c_str(), 0666), 0);
    }
    mode_t mask = ::umask(0);
    Outcome r = w.report_to(named);
    ::umask(mask);
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_EQ(link_status(named).st_mode & 07777, 0600u);
  }
}

}  // namespace
}  // namespace mivo::report_tool
