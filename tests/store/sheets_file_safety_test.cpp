// Tests that a rewrite of the sheets file is safe from what others leave at its
// names: links and special files at the new file's name, a lock held by
// another process, and that the new file keeps the old one's mode and group.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "store/sheet_format.h"
#include "store_world.h"
#include "support/other_user.h"

namespace mivo {
namespace {

using test::sheet_block;
using test::StoreWorld;
using test::write_file;

const std::string BEFORE = sheet_block("Kept", {4, 72, 0, 60, 0}, {{0, 0, 0, 4, 24, "kept"}});

// The sheets file after storing an empty sheet "Cur" over BEFORE.
const std::string AFTER = sheet_block("Cur", {4, 72, 0, 60, 0}) + BEFORE;

void make_fifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(SheetsFileSafetyTest, WhatStandsAtTheNewFilesNameIsReplacedAndNeverWrittenThrough) {
  enum class Planted { link, fifo, leftover };
  const struct {
    const char* what;
    Planted planted;
  } cases[] = {
      {"a link", Planted::link}, {"a FIFO", Planted::fifo}, {"a file left by an ended run", Planted::leftover}};
  for (const auto& c : cases) {
    for (bool work_copy : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (work_copy ? " at the work file's new name" : " at the new file's name"));
      StoreWorld w;
      write_file(w.sheets_file, BEFORE);
      const std::string victim = w.dir.file("victim");
      write_file(victim, "not to be touched\n");
      const std::string& planted = work_copy ? w.store.work_copy_name() : w.store.new_file_name();
      switch (c.planted) {
        case Planted::link: std::filesystem::create_symlink(victim, planted); break;
        case Planted::fifo: make_fifo(planted); break;
        case Planted::leftover: write_file(planted, "half a file"); break;
      }
      w.sheet.name = "Cur";

      ASSERT_TRUE(w.store_current().ok()) << w.message();
      EXPECT_EQ(w.sheets_bytes(), AFTER);
      EXPECT_TRUE(S_ISREG(status_of(w.sheets_file).st_mode)) << "the sheets file is a file, not a link";
      EXPECT_EQ(test::read_file(victim), "not to be touched\n");
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(planted)));
      EXPECT_EQ(w.work_bytes(), BEFORE);
      EXPECT_TRUE(S_ISREG(status_of(w.store.work_file_name()).st_mode)) << "the work file is a file, not a link";
    }
  }
}

// The empty work file of a first store is made anew: a link left at its name,
// should removing it fail, is never followed.
TEST(SheetsFileSafetyTest, TheWorkFileOfAFirstStoreIsNeverMadeThroughALink) {
  StoreWorld w;
  const std::string victim = w.dir.file("victim");
  std::filesystem::create_symlink(victim, w.store.work_file_name());
  w.files.only_for(w.store.work_file_name());
  w.files.fail(test::FileOp::remove, 1);
  w.sheet.name = "Cur";

  ASSERT_TRUE(w.store_current().ok()) << w.message();
  EXPECT_EQ(w.sheets_bytes(), sheet_block("Cur", {4, 72, 0, 60, 0}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(victim)));
}

TEST(SheetsFileSafetyTest, AFolderAtTheNewFilesNameFailsTheStoreAndLeavesTheFile) {
  StoreWorld w;
  write_file(w.sheets_file, BEFORE);
  std::filesystem::create_directory(w.store.new_file_name());
  w.sheet.name = "Cur";
  w.sheet.modified = true;

  EXPECT_FALSE(w.store_current().ok());
  EXPECT_EQ(w.message(), "failed to create sheet file");
  EXPECT_TRUE(w.sheet.modified);
  EXPECT_EQ(w.sheets_bytes(), BEFORE);
}

// A FIFO or a folder in place of the sheets file: the list is empty at once,
// loading cannot open it, and a store leaves it where it is.
TEST(SheetsFileSafetyTest, AFifoOrAFolderAsTheSheetsFileIsNeverWaitedForNorReplaced) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    StoreWorld w;
    if (fifo) make_fifo(w.sheets_file);
    else std::filesystem::create_directory(w.sheets_file);

    w.scan();
    EXPECT_EQ(w.list.count(), 0);
    w.load("Any");
    EXPECT_EQ(w.message(), "OOPS! Cannot open sheet file");
    w.sheet.name = "Cur";
    EXPECT_FALSE(w.store_current().ok());
    EXPECT_EQ(w.message(), "OOPS! Failed to reopen workfile (could not save)");
    EXPECT_EQ(S_ISFIFO(status_of(w.sheets_file).st_mode), fifo);
    EXPECT_FALSE(test::file_exists(w.store.work_file_name()));
  }
}

TEST(SheetsFileSafetyTest, TheNewFileKeepsTheModeAndGroupOfTheOneItReplaces) {
  StoreWorld w;
  write_file(w.sheets_file, BEFORE);
  ASSERT_EQ(::chmod(w.sheets_file.c_str(), 0600), 0);
  // Root may give the file any group; others keep their own.
  const gid_t group = geteuid() == 0 ? 4321 : getegid();
  ASSERT_EQ(::chown(w.sheets_file.c_str(), static_cast<uid_t>(-1), group), 0);
  w.sheet.name = "Cur";

  ASSERT_TRUE(w.store_current().ok());
  struct stat st = status_of(w.sheets_file);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_gid, group);

  // With only a work file (a store that ended between its renames), the
  // work file is the model.
  std::filesystem::remove(w.sheets_file);
  ASSERT_EQ(::chmod(w.store.work_file_name().c_str(), 0640), 0);
  ASSERT_TRUE(w.store_current().ok());
  EXPECT_EQ(status_of(w.sheets_file).st_mode & 07777, 0640u);
}

TEST(SheetsFileSafetyTest, EveryRewriteForcesTheFolderToTheDiskAfterItsRenames) {
  StoreWorld w;
  write_file(w.sheets_file, BEFORE);
  w.sheet.name = "Cur";
  ASSERT_TRUE(w.store_current().ok());
  EXPECT_EQ(w.files.calls(test::FileOp::sync_folder), 1);
  ASSERT_TRUE(w.drop("Kept").ok());
  EXPECT_EQ(w.files.calls(test::FileOp::sync_folder), 2);
}

// Another process holds the lock for a while: the store waits for it, then
// works on the file that process left.
TEST(SheetsFileSafetyTest, AStoreWaitsWhileAnotherProcessHoldsTheLock) {
  StoreWorld w;
  write_file(w.sheets_file, BEFORE);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    int fd = ::open(w.store.lock_file_name().c_str(), O_RDONLY | O_CREAT, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    // What it stores meanwhile must survive the waiting store.
    write_file(w.sheets_file, sheet_block("Other", {1, 2, 3, 4, 0}) + BEFORE);
    (void)!::write(ready[1], "x", 1);
    ::usleep(400 * 1000);
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  w.sheet.name = "Cur";
  auto start = std::chrono::steady_clock::now();
  Outcome stored = w.store_current();
  auto waited = std::chrono::steady_clock::now() - start;
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ::close(ready[0]);
  ::close(ready[1]);

  EXPECT_EQ(status, 0);
  ASSERT_TRUE(stored.ok()) << stored.message();
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_EQ(w.sheets_bytes(), sheet_block("Cur", {4, 72, 0, 60, 0}) + sheet_block("Other", {1, 2, 3, 4, 0}) + BEFORE);
}

// Reading the lock file is all it takes to hold the lock: it is readable
// only by the owner and by the classes the sheets file lets write, in the
// sheets file's group. A lock file of an earlier run is narrowed too.
TEST(SheetsFileSafetyTest, TheLockFileIsReadableOnlyByThoseWhoMayWriteTheSheetsFile) {
  const struct {
    const char* what;
    mode_t sheets;  // 0: no sheets file yet
    mode_t lock;
  } cases[] = {
      {"a first store", 0, 0600},          {"a private sheets file", 0600, 0600},
      {"a public sheets file", 0644, 0600}, {"a group's sheets file", 0664, 0660},
      {"a sheets file all may write", 0666, 0666},
  };
  for (const auto& c : cases) {
    for (bool earlier_lock : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlier_lock ? ", over a lock file of 0644" : ""));
      StoreWorld w;
      if (c.sheets != 0) {
        write_file(w.sheets_file, BEFORE);
        ASSERT_EQ(::chmod(w.sheets_file.c_str(), c.sheets), 0);
      }
      if (earlier_lock) {
        write_file(w.store.lock_file_name(), "");
        ASSERT_EQ(::chmod(w.store.lock_file_name().c_str(), 0644), 0);
      }
      mode_t mask = ::umask(022);
      w.sheet.name = "Cur";
      Outcome stored = w.store_current();
      ::umask(mask);
      ASSERT_TRUE(stored.ok()) << w.message();
      EXPECT_EQ(status_of(w.store.lock_file_name()).st_mode & 07777, c.lock);
    }
  }
}

// As root: "nobody", who may read the folder and the sheets file but write
// neither, tries to hold the lock; it cannot, and stores go on.
TEST(SheetsFileSafetyTest, AnotherUserWhoMayOnlyReadTheFolderCannotHoldTheLock) {
  std::optional<test::OtherUser> other = test::other_user();
  if (!other) GTEST_SKIP() << "another user needs the tests to run as root";
  StoreWorld w;
  ASSERT_EQ(::chmod(w.dir.path().c_str(), 0755), 0);
  write_file(w.sheets_file, BEFORE);
  ASSERT_EQ(::chmod(w.sheets_file.c_str(), 0644), 0);
  w.sheet.name = "First";
  ASSERT_TRUE(w.store_current().ok()) << w.message();  // the lock file is there now
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const std::string lock = w.store.lock_file_name();
  pid_t intruder = test::start_as(*other, [&] {
    // Exit 0: the lock could not be had. Otherwise it is held for longer
    // than a store waits.
    ::close(held[0]);
    int fd = ::open(lock.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 0;
    (void)!::write(held[1], "x", 1);
    ::sleep(static_cast<unsigned>(SHEETS_LOCK_WAIT.count() / 1000 + 1));
    return 1;
  });
  ::close(held[1]);
  char byte;
  const bool intruder_holds = ::read(held[0], &byte, 1) == 1;
  ::close(held[0]);
  w.sheet.name = "Cur";
  Outcome stored = w.store_current();
  EXPECT_FALSE(intruder_holds);
  EXPECT_EQ(test::exit_status_of(intruder), 0);
  EXPECT_TRUE(stored.ok()) << stored.message();
}

// A line longer than the sheets file allows: the names before it are listed,
// loading a sheet before it works, and a store, which could not copy the
// file whole, refuses and leaves it as it is. The file is sparse: it costs
// no disk, and the program reads no more of it than the limit.
TEST(SheetsFileSafetyTest, ALineBeyondTheLimitIsTheFilesErrorAndNothingIsDropped) {
  StoreWorld w;
  const std::string head = sheet_block("First", {4, 72, 0, 60, 0}, {{0, 0, 0, 2, 24, "ok"}}) + "\x01" "Second\n";
  write_file(w.sheets_file, head);
  const auto size = static_cast<off_t>(head.size() + 2 * SHEETS_FILE_LINE_LIMIT);
  ASSERT_EQ(::truncate(w.sheets_file.c_str(), size), 0);

  w.scan();
  ASSERT_EQ(w.list.count(), 2);
  EXPECT_EQ(w.list.name(1), "Second");
  w.load("First");
  EXPECT_EQ(w.message(), "(none)");
  ASSERT_NE(w.sheet.line_list(0), nullptr);
  EXPECT_STREQ(w.sheet.line_list(0)->text, "ok");
  w.load("Second");
  EXPECT_EQ(w.message(), "Corrupt sheet (cleared)");

  w.sheet.name = "Cur";
  EXPECT_FALSE(w.store_current().ok());
  EXPECT_EQ(w.message(), "failed to create sheet file");
  EXPECT_EQ(std::filesystem::file_size(w.sheets_file), static_cast<std::uintmax_t>(size));
  EXPECT_FALSE(test::file_exists(w.store.new_file_name()));
}

}  // namespace
}  // namespace mivo
