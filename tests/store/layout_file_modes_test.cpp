// Tests for the rules the layout files are written and read by: never readable by more people than the
// database, the unsaved changes' layout file read only when it is a regular file of the user's own, and the
// sheets brought back at a start stored with their layouts in one rewrite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "store/layout_file.h"
#include "store/sheet_format.h"
#include "store_world.h"
#include "support/other_user.h"

namespace mivo {
namespace {

using test::read_file;
using test::sheet_block;
using test::StoreWorld;
using test::write_file;

const std::string HEADING = "# Report layouts of the sheets in db.rs, kept by mivo_rg: see mivo_rg(1), LAYOUT FILE\n";

// A sheet of a title in the report header and a name in the body.
void titled(StoreWorld& w, const std::string& name, Section title = Section::report_header) {
  w.sheet.start_empty_sheet();
  w.sheet.name = name;
  w.add(0, 0, FIELD_LITERAL, 5, 24, "Title");
  w.add(0, 1, FIELD_DATABASE, 10, 24, "name");
  w.sheet.layout.lines[0] = {title, 0};
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// What stands at the layout file's name before the store.
enum class Planted { nothing, own_file, link };

TEST(LayoutFileModesTest, TheLayoutFilesAreNoMoreReadableThanTheDatabaseNorTheSheetsFile) {
  const struct {
    const char* what;
    mode_t database;
    mode_t sheets;
    Planted planted;
    mode_t planted_mode;
    mode_t umask;
    mode_t expected;
  } cases[] = {
      {"a private database", 0600, 0644, Planted::nothing, 0, 022, 0600},
      {"a group's database", 0640, 0664, Planted::nothing, 0, 0, 0640},
      {"a sheets file narrower than the database", 0644, 0600, Planted::nothing, 0, 0, 0600},
      {"an older layout file of 0666", 0640, 0640, Planted::own_file, 0666, 0, 0640},
      {"an older layout file of 0600 keeps its mode", 0644, 0644, Planted::own_file, 0600, 0, 0600},
      {"a planted link to a file of 0666", 0640, 0644, Planted::link, 0666, 0, 0640},
  };
  for (const auto& c : cases) {
    for (const bool unsaved : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (unsaved ? ", the unsaved changes' layout file" : ", the layout file"));
      StoreWorld w;
      const std::string database = w.dir.file("db.db");
      write_file(database, "");
      ASSERT_EQ(::chmod(database.c_str(), c.database), 0);
      write_file(w.sheets_file, sheet_block("Other", {4, 72, 0, 60, 0}));
      ASSERT_EQ(::chmod(w.sheets_file.c_str(), c.sheets), 0);
      SheetStore store(w.files, w.sheet, w.list, w.sheets_file, database);
      const std::string layout = unsaved ? store.unsaved_layout_file_name() : store.layout_file_name();
      const std::string victim = w.dir.file("victim");
      switch (c.planted) {
        case Planted::nothing: break;
        case Planted::own_file:
          write_file(layout, HEADING);
          ASSERT_EQ(::chmod(layout.c_str(), c.planted_mode), 0);
          break;
        case Planted::link:
          write_file(victim, "not a layout file\n");
          ASSERT_EQ(::chmod(victim.c_str(), c.planted_mode), 0);
          std::filesystem::create_symlink(victim, layout);
          break;
      }
      titled(w, "Titled");
      const mode_t mask = ::umask(c.umask);
      const Outcome stored = unsaved ? store.keep_unsaved() : store.store_current();
      ::umask(mask);
      ASSERT_TRUE(stored.ok()) << stored.message();
      EXPECT_FALSE(std::filesystem::is_symlink(layout));
      EXPECT_EQ(mode_of(layout), c.expected);
      if (c.planted == Planted::link) {
        EXPECT_EQ(read_file(victim), "not a layout file\n");
        EXPECT_EQ(mode_of(victim), c.planted_mode);
      }
    }
  }
}

// The unsaved changes' layout file is read, and replaced by a new one, only
// when it is a regular file of the user's own: a link there is replaced and
// never followed, and another user's file keeps the changes from being
// kept, as another user's unsaved file does.
TEST(LayoutFileModesTest, TheUnsavedChangesLayoutFileIsKeptOverAFileOfTheUsersOwnOnly) {
  // Read, a part of another sheet would be kept beside the new one.
  const std::string part = "sheet Another\nline 1 page-footer\n";
  {
    StoreWorld w;
    const std::string victim = w.dir.file("victim");
    write_file(victim, HEADING + part);
    std::filesystem::create_symlink(victim, w.store.unsaved_layout_file_name());
    titled(w, "Titled");
    ASSERT_TRUE(w.store.keep_unsaved().ok());
    const std::string kept = read_file(w.store.unsaved_layout_file_name());
    EXPECT_FALSE(std::filesystem::is_symlink(w.store.unsaved_layout_file_name()));
    EXPECT_EQ(kept, HEADING + layout_part_text("Titled", block_check(sheet_block_text("Titled", w.sheet)), w.sheet));
    EXPECT_EQ(read_file(victim), HEADING + part);
  }
  std::optional<test::OtherUser> other = test::other_user();
  if (!other) GTEST_SKIP() << "another user's file needs the tests to run as root";
  StoreWorld w;
  const std::string theirs = w.store.unsaved_layout_file_name();
  write_file(theirs, HEADING + part);
  ASSERT_EQ(::chown(theirs.c_str(), other->uid, other->gid), 0);
  titled(w, "Titled");
  const Outcome kept = w.store.keep_unsaved();
  EXPECT_FALSE(kept.ok());
  EXPECT_EQ(kept.message(), UNSAVED_OF_ANOTHER);
  EXPECT_FALSE(test::file_exists(w.store.unsaved_file_name()));
  EXPECT_EQ(read_file(theirs), HEADING + part);
}

// At the start, a layout file beside the unsaved file is taken only when it
// is a regular file of the user's own; a link or another user's file is not
// read, and stays: the sheets come back as their blocks.
TEST(LayoutFileModesTest, OnlyAnUnsavedLayoutFileOfTheUsersOwnIsBroughtBack) {
  enum class Beside { own_file, link, another_users_file };
  const struct {
    const char* what;
    Beside beside;
  } cases[] = {
      {"a file of the user's own", Beside::own_file},
      {"a link to such a file", Beside::link},
      {"another user's file", Beside::another_users_file},
  };
  const std::string part = "sheet Titled\nline 1 page-footer\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<test::OtherUser> other = test::other_user();
    if (c.beside == Beside::another_users_file && !other) {
      std::cout << "skipped \"" << c.what << "\": it needs the tests to run as root\n";
      continue;
    }
    StoreWorld w;
    titled(w, "Titled", Section::body);
    write_file(w.store.unsaved_file_name(), sheet_block_text("Titled", w.sheet));
    const std::string beside = w.store.unsaved_layout_file_name();
    switch (c.beside) {
      case Beside::own_file: write_file(beside, HEADING + part); break;
      case Beside::link:
        write_file(w.dir.file("elsewhere"), HEADING + part);
        std::filesystem::create_symlink(w.dir.file("elsewhere"), beside);
        break;
      case Beside::another_users_file:
        write_file(beside, HEADING + part);
        ASSERT_EQ(::chown(beside.c_str(), other->uid, other->gid), 0);
        break;
    }
    const Outcome back = w.store.bring_back_unsaved();
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back.message(), "Unsaved changes recovered -- see Load sheet");
    w.scan();
    ASSERT_EQ(w.load("Titled (recovered)").message(), "");
    const bool taken = c.beside == Beside::own_file;
    EXPECT_EQ(w.sheet.layout.lines[0].section, taken ? Section::page_footer : Section::body);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(beside)), !taken);
  }
}

// Every sheet of the unsaved file comes back with its own layout, all in one
// rewrite of the sheets file: the work file is the sheets file as it was
// before the start.
TEST(LayoutFileModesTest, SheetsBroughtBackComeWithTheirLayoutsInOneRewrite) {
  StoreWorld w;
  write_file(w.sheets_file, sheet_block("Other", {4, 72, 0, 60, 0}));
  const std::string before = w.sheets_bytes();
  titled(w, "First", Section::report_header);
  ASSERT_TRUE(w.store.keep_unsaved().ok());
  titled(w, "Second", Section::page_footer);
  w.sheet.layout.group_keys[0] = "city";
  ASSERT_TRUE(w.store.keep_unsaved().ok());

  StoreWorld next({"name", "city"}, w.dir.path().string());
  ASSERT_EQ(next.store.bring_back_unsaved().message(), "Unsaved changes recovered -- see Load sheet");
  EXPECT_EQ(next.work_bytes(), before);
  EXPECT_FALSE(test::file_exists(next.store.unsaved_file_name()));
  EXPECT_FALSE(test::file_exists(next.store.unsaved_layout_file_name()));
  next.scan();
  ASSERT_EQ(next.load("Second (recovered)").message(), "");
  EXPECT_EQ(next.sheet.layout.lines[0].section, Section::page_footer);
  EXPECT_EQ(next.sheet.layout.group_keys[0], "city");
  ASSERT_EQ(next.load("First (recovered)").message(), "");
  EXPECT_EQ(next.sheet.layout.lines[0].section, Section::report_header);
  EXPECT_EQ(next.sheet.layout.group_keys[0], "");
}

}  // namespace
}  // namespace mivo
