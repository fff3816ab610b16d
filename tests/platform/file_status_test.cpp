// Tests for what the POSIX files tell of a path before they write it, and for the opens that keep to
// what was looked at: in place, and only a plain file of the user's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/fixtures.h"
#include "support/other_user.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Checks what PosixFiles tells of a path and how the careful opens act on it, with files, links
// and FIFOs made afresh in a temporary folder for each test. A status follows a link for its kind
// and still says that the path is a link. That status is then handed to open_in_place, which
// compares it with what it really opened. open_own needs no earlier status and judges the file by
// itself.
TEST(FileStatus, SaysWhatAPathNamesAndWhetherItIsALink) {
  TempDir dir;
  write_file(dir.file("file"), "x");
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.file("file"), dir.file("to-file"));
  std::filesystem::create_symlink(dir.file("fifo"), dir.file("to-fifo"));
  std::filesystem::create_symlink(dir.file("nothing"), dir.file("to-nothing"));
  PosixFiles files;
  const struct {
    const char* name;
    FileKind kind;
    bool link, fifo, device;
  } cases[] = {
      {"file", FileKind::regular, false, false, false},   {"folder", FileKind::directory, false, false, false},
      {"fifo", FileKind::other, false, true, false},      {"to-file", FileKind::regular, true, false, false},
      {"to-fifo", FileKind::other, true, true, false},    {"to-nothing", FileKind::none, true, false, false},
      {"missing", FileKind::none, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The kind is that of the link's target, so a dangling link and a missing name both give none,
    // and only the link flag tells them apart.
    FileStatus s = files.status(dir.file(c.name));
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.link, c.link);
    EXPECT_EQ(s.fifo, c.fifo);
    EXPECT_EQ(s.device, c.device);
    // The test's user made everything here, so whatever exists is their own. The dangling link
    // leads to no file and so counts as nobody's.
    EXPECT_EQ(s.own, c.kind != FileKind::none);
  }
  // Making a device node takes special rights, so the system's own device serves for this case.
  EXPECT_TRUE(files.status("/dev/null").device);
  EXPECT_TRUE(files.status(dir.file("to-file")).same_file(files.status(dir.file("file"))));
  EXPECT_FALSE(files.status(dir.file("fifo")).same_file(files.status(dir.file("file"))));
  // Two names that lead to no file must not pass for the same file.
  EXPECT_FALSE(files.status(dir.file("missing")).same_file(files.status(dir.file("to-nothing"))));
}

TEST(FileStatus, AResolvedPathFollowsTheLinksOfTheFoldersAndTheName) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("real"));
  std::filesystem::create_symlink(dir.file("real"), dir.file("folder-link"));
  std::filesystem::create_symlink("target", dir.file("real/relative"));
  std::filesystem::create_symlink(dir.file("real/relative"), dir.file("chain"));
  // This link names itself, so following it never reaches a file.
  std::filesystem::create_symlink("loop", dir.file("loop"));
  PosixFiles files;
  // The temporary folder may itself lie behind a link, so the expected paths start from its
  // canonical form.
  const std::string real = std::filesystem::canonical(dir.path()).string() + "/real";
  // Nothing exists at x: the last name of a path need not exist for the path to be resolved.
  EXPECT_EQ(files.resolved_path(dir.file("folder-link/x")), real + "/x");
  EXPECT_EQ(files.resolved_path(dir.file("real/../real/x")), real + "/x");
  EXPECT_EQ(files.resolved_path(dir.file("real/relative")), real + "/target");
  // Two links are followed here, chain to real/relative and that one to target, which counts from
  // the folder the link stands in.
  EXPECT_EQ(files.resolved_path(dir.file("chain")), real + "/target");
  // Links that go round end somewhere instead of for ever.
  EXPECT_FALSE(files.resolved_path(dir.file("loop")).empty());
}

TEST(FileStatus, OpenInPlaceWritesWhereTheFileIsAndOnlyThere) {
  TempDir dir;
  PosixFiles files;
  const std::string path = dir.file("report");
  write_file(path, "a longer older text");
  FileStatus looked = files.status(path);
  Opened opened = files.open_in_place(path, looked);
  ASSERT_TRUE(opened) << opened.reason();
  std::unique_ptr<File> file = std::move(*opened);
  // The old text has 19 bytes, so without emptying the file first 16 of them would still follow
  // the new 3.
  ASSERT_TRUE(file->write("new", 3));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(read_file(path), "new") << "emptied first";
  EXPECT_EQ(files.status(path).inode, looked.inode) << "the same file";

  // Another file put at the name since it was looked at is left alone.
  std::filesystem::rename(path, dir.file("moved away"));
  // The first file lives on under its other name, so its inode number is still taken and the new
  // file cannot be given the same one by chance.
  write_file(path, "put there meanwhile");
  Opened changed = files.open_in_place(path, looked);
  EXPECT_FALSE(changed);
  EXPECT_EQ(changed.reason(), "Changed while it was opened");
  EXPECT_EQ(read_file(path), "put there meanwhile");

  std::filesystem::create_directory(dir.file("folder"));
  // The status is fresh and matches, so the refusal comes from the kind alone.
  Opened folder = files.open_in_place(dir.file("folder"), files.status(dir.file("folder")));
  EXPECT_FALSE(folder);
  EXPECT_EQ(folder.reason(), "Is a directory");
}

TEST(FileStatus, OpenOwnReadsOnlyAPlainFileOfTheUsersOwn) {
  TempDir dir;
  write_file(dir.file("file"), "mine");
  std::filesystem::create_symlink(dir.file("file"), dir.file("link"));
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  PosixFiles files;
  std::unique_ptr<File> own = files.open_own(dir.file("file")).value_or(nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(read_whole(*own).value_or(""), "mine");
  // The alarm ends the test should an open wait for the FIFO's writer.
  ::alarm(10);
  const struct {
    const char* name;
    const char* failure;
  } refused[] = {{"link", "A symbolic link"}, {"folder", "Is a directory"}, {"fifo", "Not a regular file"}};
  // The link is refused although it leads to a file that open_own has just accepted.
  for (const auto& r : refused) {
    Opened opened = files.open_own(dir.file(r.name));
    EXPECT_FALSE(opened) << r.name;
    EXPECT_EQ(opened.reason(), r.failure) << r.name;
  }
  ::alarm(0);
  std::optional<test::OtherUser> other = test::other_user();
  if (!other) GTEST_SKIP() << "another user's file needs the tests to run as root";
  // Root could read this file whoever owns it, so the refusal must come from comparing the owner.
  ASSERT_EQ(::chown(dir.file("file").c_str(), other->uid, other->gid), 0);
  Opened theirs = files.open_own(dir.file("file"));
  EXPECT_FALSE(theirs);
  EXPECT_EQ(theirs.reason(), "Owned by another user");
}

}  // namespace
}  // namespace mivo
