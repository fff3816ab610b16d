// Tests for writing a file's new version beside it and renaming it into place.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

// Takes FileReplacement through open, write, finish and put_in_place in real temporary folders,
// then checks what stands at the target and at the temporary name. Most tests go through one
// helper that runs the whole sequence; the others stop partway or look at the object between
// steps. Failures of single file operations come from a FaultyFiles wrapped around the real files.
// Modes are read with lstat, so a link would show its own mode and not that of the file behind it.
mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The first failing step ends the chain and gives false. The replacement is destroyed on return,
// so callers see the folder after its cleanup.
bool write_new_version(Files& files, const std::string& target, const std::string& temporary,
                       const std::string& bytes) {
  FileReplacement replacement(files, target, temporary);
  return replacement.open() && replacement.file().write(bytes.data(), bytes.size()) && replacement.finish() &&
         replacement.put_in_place();
}

TEST(FileReplacement, ReplacesTheTargetKeepingItsMode) {
  TempDir dir;
  PosixFiles files;
  std::string target = dir.file("data");
  write_file(target, "old");
  // 0600 differs from the 0644 a new file usually gets, so the check below shows that the mode was
  // carried over.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_TRUE(write_new_version(files, target, target + ".tmp", "new bytes"));
  EXPECT_EQ(read_file(target), "new bytes");
  EXPECT_EQ(mode_of(target), 0600u);
  EXPECT_FALSE(file_exists(target + ".tmp"));
}

TEST(FileReplacement, MakesAMissingTargetWithTheUsualMode) {
  TempDir dir;
  PosixFiles files;
  std::string target = dir.file("data");
  // The mask belongs to the whole process, so it is put back before any assertion can leave the
  // test. With 022 a new file gets 0666 less 022, which is 0644.
  mode_t mask = ::umask(022);
  bool written = write_new_version(files, target, target + ".tmp", "bytes");
  ::umask(mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(read_file(target), "bytes");
  EXPECT_EQ(mode_of(target), 0644u);
}

TEST(FileReplacement, NeverWritesThroughALinkAtTheTemporaryName) {
  TempDir dir;
  PosixFiles files;
  std::string target = dir.file("data");
  std::string victim = dir.file("victim");
  write_file(victim, "keep me");
  std::filesystem::create_symlink(victim, target + ".tmp");
  ASSERT_TRUE(write_new_version(files, target, target + ".tmp", "new"));
  EXPECT_EQ(read_file(victim), "keep me");
  EXPECT_EQ(read_file(target), "new");
  // Renaming the link itself into place would leave the target a link.
  EXPECT_FALSE(std::filesystem::is_symlink(target));
}

TEST(FileReplacement, AnUnfinishedVersionLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  PosixFiles files;
  std::string target = dir.file("data");
  write_file(target, "old");
  {
    // The scope ends without finish or put_in_place, so the destructor has to remove the
    // half-written file.
    FileReplacement replacement(files, target, target + ".tmp");
    ASSERT_TRUE(replacement.open());
    ASSERT_TRUE(replacement.file().write("half", 4));
  }
  EXPECT_EQ(read_file(target), "old");
  EXPECT_FALSE(file_exists(target + ".tmp"));
}

TEST(FileReplacement, EveryFailingStepBeforeTheRenameKeepsTheTargetAsItWas) {
  using test::file_op_name;
  using test::FileOp;
  for (FileOp op : {FileOp::remove, FileOp::create, FileOp::write, FileOp::sync, FileOp::close, FileOp::copy_mode,
                    FileOp::rename}) {
    TempDir dir;
    PosixFiles real;
    test::FaultyFiles files(real);
    files.fail(op, 1);
    std::string target = dir.file("data");
    write_file(target, "old");
    EXPECT_FALSE(write_new_version(files, target, target + ".tmp", "new")) << file_op_name(op);
    // Shows that the failing operation was really reached; otherwise the case would prove nothing
    // about that step.
    EXPECT_TRUE(files.failed()) << file_op_name(op);
    EXPECT_EQ(read_file(target), "old") << file_op_name(op);
    EXPECT_FALSE(file_exists(target + ".tmp")) << file_op_name(op);
  }
}

TEST(FileReplacement, AFolderThatCannotBeSyncedIsReportedAfterThePlacing) {
  TempDir dir;
  PosixFiles real;
  test::FaultyFiles files(real);
  files.fail(test::FileOp::sync_folder, 1);
  std::string target = dir.file("data");
  FileReplacement replacement(files, target, target + ".tmp");
  ASSERT_TRUE(replacement.open() && replacement.file().write("new", 3) && replacement.finish());
  // The rename has already happened when the folder sync fails, so false alone does not mean the
  // old target is still there; placed() tells the two apart.
  EXPECT_FALSE(replacement.put_in_place());
  EXPECT_TRUE(replacement.placed());
  EXPECT_EQ(read_file(target), "new");
}

TEST(FileReplacement, TemporaryNamesCarryTheProcessId) {
  // The process id gives two processes replacing the same target different temporary names.
  EXPECT_EQ(temporary_name_for("a/b.x"), "a/b.x.tmp-" + std::to_string(::getpid()));
}

}  // namespace
}  // namespace mivo
