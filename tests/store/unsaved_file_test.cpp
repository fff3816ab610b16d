// Tests for the unsaved file: changes kept one after another, and brought back
// into the sheets file under names of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "store_world.h"
#include "support/other_user.h"

namespace mivo {
namespace {

using test::FileOp;
using test::sheet_block;
using test::StoreWorld;
using test::write_file;

const std::vector<int> DEFAULTS = {4, 72, 0, 60, 0};

// Keeps the current sheet under the name, with one literal of that text.
void keep(StoreWorld& w, const std::string& name, const char* text) {
  w.sheet.start_empty_sheet();
  w.sheet.name = name;
  w.add(0, 0, FIELD_LITERAL, 5, 24, text);
  ASSERT_TRUE(w.store.keep_unsaved().ok());
}

std::string block(const std::string& name, const char* text) {
  return sheet_block(name, DEFAULTS, {{0, 0, 0, 5, 24, text}});
}

// Kept before any start brought them back (two programs ended together):
// the latest changes of a sheet replace its earlier ones, other sheets stay.
TEST(UnsavedFileTest, ChangesKeptOneAfterAnotherPileUpWithTheLatestOfEachSheetFirst) {
  StoreWorld w;
  keep(w, "A", "a one");
  keep(w, "B", "b one");
  keep(w, "A", "a two");
  EXPECT_EQ(test::read_file(w.store.unsaved_file_name()), block("A", "a two") + block("B", "b one"));
  EXPECT_FALSE(test::file_exists(w.store.unsaved_file_name() + "+"));
}

TEST(UnsavedFileTest, BringingBackStoresEachSheetUnderItsRecoveredNameAndRemovesTheFile) {
  StoreWorld w;
  const std::string stored = block("A", "a old") + block("A (recovered)", "older");
  write_file(w.sheets_file, stored);
  write_file(w.store.unsaved_file_name(), block("A", "a new") + block("B", "b new") + block("A", "a mid"));

  Outcome back = w.store.bring_back_unsaved();
  EXPECT_TRUE(back.ok());
  EXPECT_EQ(back.message(), "Unsaved changes recovered -- see Load sheet");
  EXPECT_EQ(w.sheets_bytes(), block("A (recovered)", "a new") + block("B (recovered)", "b new") + block("A", "a old"));
  EXPECT_FALSE(test::file_exists(w.store.unsaved_file_name()));

  // With nothing to bring back, nothing happens and nothing is said.
  Outcome none = w.store.bring_back_unsaved();
  EXPECT_TRUE(none.ok());
  EXPECT_TRUE(none.message().empty());
  EXPECT_EQ(w.sheets_bytes(), block("A (recovered)", "a new") + block("B (recovered)", "b new") + block("A", "a old"));
}

// When the sheets file cannot take them, the unsaved file stays for the next start.
TEST(UnsavedFileTest, ChangesThatCannotBeBroughtBackStayInTheUnsavedFile) {
  const struct {
    FileOp op;
    const char* message;
  } cases[] = {
      {FileOp::lock, "Sheets file busy -- unsaved changes kept for the next start"},
      {FileOp::create, "failed to create sheet file"},
  };
  for (const auto& [op, message] : cases) {
    StoreWorld w;
    write_file(w.sheets_file, block("A", "a old"));
    const std::string unsaved = block("A", "a new");
    write_file(w.store.unsaved_file_name(), unsaved);
    w.files.fail(op, 1);
    Outcome back = w.store.bring_back_unsaved();
    EXPECT_FALSE(back.ok()) << file_op_name(op);
    EXPECT_EQ(back.message(), message) << file_op_name(op);
    EXPECT_EQ(w.sheets_bytes(), block("A", "a old")) << file_op_name(op);
    EXPECT_EQ(test::read_file(w.store.unsaved_file_name()), unsaved) << file_op_name(op);
  }
}

// Whatever stands at the unsaved file's name that is not a regular file of
// the user's own is never read: the start says so and leaves it there.
TEST(UnsavedFileTest, WhatIsNotAPlainFileOfTheUsersOwnIsNeverBroughtBack) {
  enum class Planted { link, another_users_file, fifo, folder };
  const struct {
    const char* what;
    Planted planted;
  } cases[] = {{"a link to another database's sheets", Planted::link},
               {"another user's file", Planted::another_users_file},
               {"a FIFO", Planted::fifo},
               {"a folder", Planted::folder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorld w;
    const std::string stored = block("A", "a old");
    write_file(w.sheets_file, stored);
    const std::string& unsaved = w.store.unsaved_file_name();
    const std::string secret = w.dir.file("other.rs");
    write_file(secret, block("Secret", "not for this database"));
    switch (c.planted) {
      case Planted::link: std::filesystem::create_symlink(secret, unsaved); break;
      case Planted::another_users_file: {
        std::optional<test::OtherUser> other = test::other_user();
        if (!other) {
          std::cout << "skipped \"" << c.what << "\": another user's file needs the tests to run as root\n";
          continue;
        }
        write_file(unsaved, block("Secret", "not for this database"));
        ASSERT_EQ(::chown(unsaved.c_str(), other->uid, other->gid), 0);
        break;
      }
      case Planted::fifo: ASSERT_EQ(::mkfifo(unsaved.c_str(), 0600), 0); break;
      case Planted::folder: std::filesystem::create_directory(unsaved); break;
    }
    const auto before = std::filesystem::symlink_status(unsaved).type();

    Outcome back = w.store.bring_back_unsaved();
    EXPECT_FALSE(back.ok());
    EXPECT_EQ(back.message(), "Unsaved changes file not read: not a plain file of yours");
    EXPECT_EQ(w.sheets_bytes(), stored);
    EXPECT_EQ(std::filesystem::symlink_status(unsaved).type(), before) << "left where it is";
    EXPECT_EQ(test::read_file(secret), block("Secret", "not for this database"));
  }
}

// Keeping changes over a link replaces the link and reads nothing through
// it; over another user's unsaved file it keeps nothing and leaves theirs.
TEST(UnsavedFileTest, KeepingChangesReadsNothingThroughALinkAndLeavesAnotherUsersFile) {
  StoreWorld w;
  const std::string& unsaved = w.store.unsaved_file_name();
  const std::string secret = w.dir.file("other.rs");
  write_file(secret, block("Secret", "not for this database"));
  std::filesystem::create_symlink(secret, unsaved);
  keep(w, "A", "a one");
  EXPECT_EQ(std::filesystem::symlink_status(unsaved).type(), std::filesystem::file_type::regular);
  EXPECT_EQ(test::read_file(unsaved), block("A", "a one"));
  EXPECT_EQ(test::read_file(secret), block("Secret", "not for this database"));

  std::optional<test::OtherUser> other = test::other_user();
  if (!other) GTEST_SKIP() << "another user's file needs the tests to run as root";
  ASSERT_EQ(::chown(unsaved.c_str(), other->uid, other->gid), 0);
  w.sheet.name = "B";
  Outcome kept = w.store.keep_unsaved();
  EXPECT_FALSE(kept.ok());
  EXPECT_EQ(kept.message(), "another user's unsaved changes are in the way");
  EXPECT_EQ(test::read_file(unsaved), block("A", "a one"));
}

// A lock that another program holds for good costs the changes nothing:
// they are kept all the same, and nothing is left beside the file.
TEST(UnsavedFileTest, ChangesAreKeptEvenWhenTheLockCannotBeHad) {
  StoreWorld w;
  keep(w, "B", "b one");
  w.files.fail(FileOp::lock, w.files.calls(FileOp::lock) + 1);
  keep(w, "A", "a one");
  EXPECT_TRUE(w.files.failed());
  EXPECT_EQ(test::read_file(w.store.unsaved_file_name()), block("A", "a one") + block("B", "b one"));
  EXPECT_FALSE(test::file_exists(temporary_name_for(w.store.unsaved_file_name())));
}

// A second start while the first brings the changes back: it waits for the
// lock, finds that the first has brought them back, and says nothing.
TEST(UnsavedFileTest, AStartWhileAnotherBringsTheChangesBackSaysNothing) {
  StoreWorld w;
  write_file(w.sheets_file, block("A (recovered)", "a new") + block("A", "a old"));
  write_file(w.store.unsaved_file_name(), block("A", "a new"));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first start, holding the lock while it brings them back.
    int fd = ::open(w.store.lock_file_name().c_str(), O_RDONLY | O_CREAT, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::usleep(300 * 1000);
    ::unlink(w.store.unsaved_file_name().c_str());
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  Outcome back = w.store.bring_back_unsaved();
  EXPECT_EQ(test::exit_status_of(first), 0);
  EXPECT_TRUE(back.ok());
  EXPECT_EQ(back.message(), "");
  EXPECT_EQ(w.sheets_bytes(), block("A (recovered)", "a new") + block("A", "a old"));
}

// However many sheets the unsaved file holds, they come back in one store
// (one copy of the work file, one new sheets file), in the file's order.
TEST(UnsavedFileTest, ManySheetsComeBackInOneStore) {
  constexpr int SHEETS = 8000;
  StoreWorld w;
  write_file(w.sheets_file, block("Old", "old"));
  std::string unsaved;
  std::string expected;
  for (int i = 0; i < SHEETS; ++i) {
    const std::string name = "S" + std::to_string(i);
    unsaved += block(name, "text");
    expected += block(name + " (recovered)", "text");
  }
  write_file(w.store.unsaved_file_name(), unsaved);
  auto start = std::chrono::steady_clock::now();
  Outcome back = w.store.bring_back_unsaved();
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(back.ok());
  EXPECT_EQ(back.message(), "Unsaved changes recovered -- see Load sheet");
  EXPECT_EQ(w.files.calls(FileOp::rename), 2);
  EXPECT_EQ(w.sheets_bytes(), expected + block("Old", "old"));
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(UnsavedFileTest, ARecoveredNameFitsTheSheetListAndCutsNoCharacter) {
  const struct {
    std::string name;
    std::string recovered;
  } cases[] = {
      {"Labels", "Labels (recovered)"},
      {std::string(19, 'n'), std::string(19, 'n') + " (recovered)"},
      {std::string(30, 'n'), std::string(19, 'n') + " (recovered)"},
      // A two-byte character across the cut goes whole.
      {std::string(18, 'n') + "\xC3\xA9" + "x", std::string(18, 'n') + " (recovered)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recovered_name(c.name), c.recovered) << c.name;
    EXPECT_LE(recovered_name(c.name).size(), SHEET_NAME_LONGEST);
  }
}

}  // namespace
}  // namespace mivo
