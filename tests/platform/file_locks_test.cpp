// Tests for shared and exclusive locks between processes, the lock file's
// mode, users who may only read, file versions and bounded reads.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "platform/files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using std::chrono::milliseconds;
using test::TempDir;
using test::write_file;

constexpr uid_t OTHER_USER = 65534;  // nobody
constexpr gid_t OTHER_GROUP = 65534;

// Runs the body in a child process, as another user when asked (root only);
// its exit status. The child reports back through its exit status alone.
int in_child(const std::function<int()>& body, bool as_other_user = false) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (as_other_user && (::setgroups(0, nullptr) != 0 || ::setgid(OTHER_GROUP) != 0 || ::setuid(OTHER_USER) != 0)) {
      ::_exit(99);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that holds the lock until told to let go: the parent writes a byte
// to `release`; the child says it holds the lock with a byte on `ready`.
class Holder {
 public:
  Holder(const std::string& path, LockMode mode) {
    EXPECT_EQ(::pipe(ready_), 0);
    EXPECT_EQ(::pipe(release_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      PosixFiles files;
      Locked held = files.take_lock(path, mode, "", milliseconds(0));
      char got = held ? 'y' : 'n';
      if (::write(ready_[1], &got, 1) != 1) ::_exit(2);
      char go = 0;
      if (::read(release_[0], &go, 1) != 1) ::_exit(3);
      ::_exit(held ? 0 : 1);
    }
    char got = 0;
    EXPECT_EQ(::read(ready_[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
  }
  ~Holder() {
    char go = 'g';
    EXPECT_EQ(::write(release_[1], &go, 1), 1);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

 private:
  pid_t pid_ = -1;
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
};

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(FileLocks, SharedHoldersGoTogetherAndAnExclusiveOneExcludesEveryOther) {
  TempDir dir;
  PosixFiles files;
  const std::string path = dir.file("db.lock");
  const auto refusal = [&](LockMode mode) { return files.take_lock(path, mode, "", milliseconds(50)).failure(); };
  {
    Holder reader(path, LockMode::shared);
    EXPECT_EQ(refusal(LockMode::shared), Failure::none);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(refusal(LockMode::exclusive), Failure::busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(50)) << "waited for the reader";
  }
  {
    Holder writer(path, LockMode::exclusive);
    EXPECT_EQ(refusal(LockMode::shared), Failure::busy);
    EXPECT_EQ(refusal(LockMode::exclusive), Failure::busy);
  }
  // Once the writer has let go.
  EXPECT_EQ(refusal(LockMode::exclusive), Failure::none);
}

TEST(FileLocks, ALockFileHasNoMorePermissionThanItsModel) {
  TempDir dir;
  PosixFiles files;
  const std::string model = dir.file("db.db");
  write_file(model, "");
  ASSERT_EQ(::chmod(model.c_str(), 0640), 0);
  mode_t old_mask = ::umask(0);
  EXPECT_TRUE(files.take_lock(dir.file("new.lock"), LockMode::shared, model, milliseconds(0)));
  ::umask(old_mask);
  EXPECT_EQ(mode_of(dir.file("new.lock")), 0640u) << "made as the model, whatever the umask";

  // A lock file of this user's that lets more people in follows the model again.
  write_file(dir.file("wide.lock"), "");
  ASSERT_EQ(::chmod(dir.file("wide.lock").c_str(), 0666), 0);
  EXPECT_TRUE(files.take_lock(dir.file("wide.lock"), LockMode::exclusive, model, milliseconds(0)));
  EXPECT_EQ(mode_of(dir.file("wide.lock")), 0640u);
  // Without a model it is made as any new file is.
  EXPECT_TRUE(files.take_lock(dir.file("free.lock"), LockMode::shared, dir.file("none"), milliseconds(0)));
  EXPECT_EQ(mode_of(dir.file("free.lock")), 0666u & ~old_mask);
}

TEST(FileLocks, ALockFileTakesItsModelsGroupOrGivesTheGroupNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file any group";
  TempDir dir;
  PosixFiles files;
  const std::string model = dir.file("db.db");
  write_file(model, "");
  ASSERT_EQ(::chown(model.c_str(), 0, 4321), 0);
  ASSERT_EQ(::chmod(model.c_str(), 0640), 0);
  EXPECT_TRUE(files.take_lock(dir.file("db.lock"), LockMode::shared, model, milliseconds(0)));
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("db.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, 4321u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A user outside the model's group cannot give the lock file that group:
  // the lock file's own group then gets no permission.
  const std::string theirs = dir.file("theirs");
  ASSERT_EQ(::mkdir(theirs.c_str(), 0755), 0);
  ASSERT_EQ(::chown(theirs.c_str(), OTHER_USER, OTHER_GROUP), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  write_file(theirs + "/db.db", "");
  ASSERT_EQ(::chown((theirs + "/db.db").c_str(), OTHER_USER, 4321), 0);
  ASSERT_EQ(::chmod((theirs + "/db.db").c_str(), 0640), 0);
  const int refusal = in_child(
      [&] {
        PosixFiles other;
        return static_cast<int>(other.take_lock(theirs + "/db.lock", LockMode::shared, theirs + "/db.db",
                                                milliseconds(0)).failure());
      },
      true);
  EXPECT_EQ(refusal, static_cast<int>(Failure::none));
  ASSERT_EQ(::stat((theirs + "/db.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, OTHER_GROUP);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(FileLocks, AUserWhoMayOnlyReadTheFolderTakesASharedLockOnALockFileThere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run a part as another user";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string model = dir.file("db.db");
  write_file(model, "");
  ASSERT_EQ(::chmod(model.c_str(), 0644), 0);
  PosixFiles files;
  // The owner's lock file, readable as the database is.
  ASSERT_TRUE(files.take_lock(dir.file("db.lock"), LockMode::exclusive, model, milliseconds(0)));
  ASSERT_EQ(mode_of(dir.file("db.lock")), 0644u);
  const auto as_other = [&](const std::string& lock, LockMode mode) {
    return in_child(
        [&] {
          PosixFiles theirs;
          return static_cast<int>(theirs.take_lock(lock, mode, model, milliseconds(0)).failure());
        },
        true);
  };
  EXPECT_EQ(as_other(dir.file("db.lock"), LockMode::shared), static_cast<int>(Failure::none));
  // They cannot make one where there is none, nor change the owner's.
  EXPECT_EQ(as_other(dir.file("other.lock"), LockMode::shared), static_cast<int>(Failure::unavailable));
  EXPECT_FALSE(test::file_exists(dir.file("other.lock")));
  EXPECT_EQ(mode_of(dir.file("db.lock")), 0644u);
  // A lock file they may not read at all is no lock for them either.
  ASSERT_EQ(::chmod(dir.file("db.lock").c_str(), 0600), 0);
  EXPECT_EQ(as_other(dir.file("db.lock"), LockMode::shared), static_cast<int>(Failure::unavailable));
}

TEST(FileLocks, ALockFileIsNeverALinkNorASpecialFileAndNeverWaitedFor) {
  TempDir dir;
  PosixFiles files;
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("link.lock").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("fifo.lock").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("folder.lock").c_str(), 0700), 0);
  auto start = std::chrono::steady_clock::now();
  for (const char* name : {"link.lock", "fifo.lock", "folder.lock"}) {
    for (LockMode mode : {LockMode::shared, LockMode::exclusive}) {
      Locked taken = files.take_lock(dir.file(name), mode, "", milliseconds(0));
      EXPECT_FALSE(taken) << name;
      EXPECT_EQ(taken.failure(), Failure::not_regular) << name;
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(500));
  EXPECT_FALSE(test::file_exists(dir.file("elsewhere"))) << "nothing made through the link";
  Locked nowhere = files.take_lock(dir.file("no/such/folder.lock"), LockMode::shared, "", milliseconds(0));
  EXPECT_EQ(nowhere.failure(), Failure::unavailable);
  EXPECT_EQ(nowhere.reason(), "No such file or directory");
}

TEST(FileIdentities, TellAFileReplacedOrRewrittenFromTheOneOpened) {
  TempDir dir;
  PosixFiles files;
  const std::string path = dir.file("f");
  write_file(path, "one");
  std::unique_ptr<File> opened = files.open_read(path).value_or(nullptr);
  ASSERT_NE(opened, nullptr);
  const std::optional<FileIdentity> first = opened->identity();
  ASSERT_TRUE(first);
  EXPECT_EQ(files.identity(path), first);
  EXPECT_EQ(first->size, 3u);
  // Another file renamed over it: the name names another file.
  write_file(dir.file("g"), "one");
  ASSERT_EQ(::rename(dir.file("g").c_str(), path.c_str()), 0);
  EXPECT_NE(files.identity(path), first);
  EXPECT_EQ(opened->identity(), first) << "what is open stays what it was";
  // Rewritten in place, to the same size: its time of writing tells.
  std::unique_ptr<File> again = files.open_read(path).value_or(nullptr);
  ASSERT_NE(again, nullptr);
  const std::optional<FileIdentity> second = again->identity();
  struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_NE(files.identity(path), second);
  EXPECT_FALSE(files.identity(dir.file("missing")));
}

TEST(ReadUpTo, ReadsAFileWholeUpToTheLimitAndOneByteMoreBeyondIt) {
  TempDir dir;
  PosixFiles files;
  for (const auto& [size, limit, expected] : {std::tuple{0, 4, 0}, {4, 4, 4}, {5, 4, 5}, {100000, 4, 5}}) {
    write_file(dir.file("f"), std::string(static_cast<std::size_t>(size), 'x'));
    std::unique_ptr<File> file = files.open_read(dir.file("f")).value_or(nullptr);
    ASSERT_NE(file, nullptr) << size;
    Result<std::string> bytes = read_up_to(*file, static_cast<std::size_t>(limit));
    ASSERT_TRUE(bytes) << size;
    EXPECT_EQ(bytes->size(), static_cast<std::size_t>(expected)) << size;
  }
  // A read that fails is no end of the file.
  std::unique_ptr<File> closed = files.open_read(dir.file("f")).value_or(nullptr);
  ASSERT_NE(closed, nullptr);
  closed->close();
  Result<std::string> after_close = read_up_to(*closed, 4);
  EXPECT_FALSE(after_close);
  EXPECT_EQ(after_close.reason(), "Bad file descriptor") << "the failed read's reason";
}

}  // namespace
}  // namespace mivo
