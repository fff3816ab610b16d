// Tests for writing a database: each import's files carry a new generation
// mark, and a failure leaves the earlier database as it was.
#include "db/database_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "db/open_database.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

// Writes a small two-record database through write_database, with real files or with FaultyFiles,
// and reads the three files back as bytes. The write helpers turn the outcome into a string, empty
// on success, and marks_of collects the generation marks to compare with those from all. Two
// things are followed: the number in the marks, which goes one above the highest found in the
// files replaced, and the point at which the change counts as made, the rename to .tg+. A failure
// before that point leaves the old database in use, a failed rename after it the new one.
std::vector<std::string> names_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> NAMES = {"n"};
const std::vector<std::vector<std::string>> RECORDS = {{"a"}, {"b"}};
const std::vector<bool> TAGGED = {false, true, true};

// "" when written, else what failed.
std::string write(Files& files, const std::string& base) {
  Outcome written = write_database(files, base, "db", NAMES, RECORDS, TAGGED);
  EXPECT_EQ(written.ok(), written.message().empty()) << "a failure says what failed";
  return std::string(written.message());
}
std::string write(const std::string& base) {
  PosixFiles files;
  return write(files, base);
}

// The generation marks in the three files: the header's, every index entry's, the tag file's.
std::vector<std::string> marks_of(const std::string& base) {
  std::vector<std::string> marks{read_file(base + ".db").substr(1000, 24)};
  std::string index = read_file(base + ".x");
  // An index entry is 32 bytes with its mark in the first 24, so two records give marks at 0 and
  // 32.
  for (std::size_t at = 0; at < index.size(); at += 32) marks.push_back(index.substr(at, 24));
  marks.push_back(read_file(base + ".tg").substr(512));
  return marks;
}

// Four marks: one from the header, one from each of the two index entries, one from the tag file.
// Another number of RECORDS needs another length here.
std::vector<std::string> all(const std::string& mark) { return {mark, mark, mark, mark}; }

TEST(DatabaseWriterTest, ReplacesAnEarlierDatabase) {
  TempDir dir;
  for (const char* suffix : {".db", ".x", ".tg"}) write_file(dir.file(std::string("db") + suffix), "old");
  ASSERT_EQ(write(dir.file("db")), "");
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"}));
  EXPECT_EQ(read_file(dir.file("db.lock")), "");
  EXPECT_EQ(read_file(dir.file("db.db")).size(), 3u * 1024);
  EXPECT_EQ(read_file(dir.file("db.x")).size(), 2u * 32);
  EXPECT_EQ(read_file(dir.file("db.tg")).substr(0, 4), std::string("\0\1\1\0", 4));
  // The files replaced hold just the word old and no mark, so the numbering begins at 1.
  EXPECT_EQ(marks_of(dir.file("db")), all("MIVO-GEN0000000000000001"));
}

TEST(DatabaseWriterTest, EachImportMarksItsFilesOneGenerationAboveWhatItReplaces) {
  TempDir dir;
  std::string base = dir.file("db");
  ASSERT_EQ(write(base), "");
  ASSERT_EQ(write(base), "");
  EXPECT_EQ(marks_of(base), all("MIVO-GEN0000000000000002"));
  // Over the files of an import that ended half-way, above the highest of them.
  test::put_bytes(base + ".db", 1000, "MIVO-GEN0000000000000007");
  // The index still has 2, so the marks found are 7, 2 and 5, and the highest of them gives 8.
  test::put_bytes(base + ".tg", 512, "MIVO-GEN0000000000000005");
  ASSERT_EQ(write(base), "");
  EXPECT_EQ(marks_of(base), all("MIVO-GEN0000000000000008"));
  // Over a database without marks, and over a marked index alone.
  test::write_database(base, {.fields = {"n"}, .records = {{"a"}}});
  test::put_bytes(base + ".x", 0, "MIVO-GEN0000000000000011");
  ASSERT_EQ(write(base), "");
  EXPECT_EQ(marks_of(base), all("MIVO-GEN0000000000000012"));
}

// The tag file is written as .tg+.tmp and not as .tg+, because a .tg+ standing early would make
// the change.
TEST(DatabaseWriterTest, AFailureBeforeTheChangeLeavesTheEarlierDatabaseAlone) {
  // Each case blocks the name one new file is written under with a folder,
  // which cannot be cleared as what an earlier run left would be.
  const struct {
    std::string blocked;
    std::string message;
  } cases[] = {
      {"db.db+", "cannot remove %db.db+, left by an earlier run: Is a directory"},
      {"db.x+", "cannot remove %db.x+, left by an earlier run: Is a directory"},
      {"db.tg+.tmp", "cannot remove %db.tg+.tmp, left by an earlier run: Is a directory"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const char* suffix : {".db", ".x", ".tg"}) write_file(dir.file(std::string("db") + suffix), "old");
    std::filesystem::create_directory(dir.file(c.blocked));
    std::string expected = c.message;
    expected.replace(expected.find('%'), 1, dir.file(""));
    EXPECT_EQ(write(dir.file("db")), expected) << c.blocked;
    std::filesystem::remove(dir.file(c.blocked));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"})) << c.blocked;
    for (const char* suffix : {".db", ".x", ".tg"}) {
      EXPECT_EQ(read_file(dir.file(std::string("db") + suffix)), "old") << c.blocked << " " << suffix;
    }
  }
}

// The first rename, .tg+.tmp to .tg+, makes the change; the other three move the files into place.
// So failing number 1 leaves no new database, and failing 2, 3 or 4 leaves one that readers can
// open, partly by its + names.
TEST(DatabaseWriterTest, ARenameThatFailsSaysWhetherTheChangeWasMade) {
  const struct {
    int failing;
    std::string from, to;
    bool made;
  } cases[] = {
      {1, ".tg+.tmp", ".tg+", false},
      {2, ".db+", ".db", true},
      {3, ".x+", ".x", true},
      {4, ".tg+", ".tg", true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    PosixFiles real;
    test::FaultyFiles files(real);
    files.fail(test::FileOp::rename, c.failing);
    std::string base = dir.file("db");
    std::string expected = "cannot rename " + base + c.from + " to " + base + c.to + ": injected failure";
    expected += c.made ? "; the change is made all the same, and the next run of mivo_mkdb or mivo_select puts its "
                         "files in place"
                       : "; the database is as it was";
    EXPECT_EQ(write(files, base), expected);
    // Nothing is left under a temporary name; a change made is the database
    // for every reader, and the next import puts it in place.
    for (const std::string& name : names_in(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    Catalogue catalogue;
    RecordAccess records;
    // The folder had no database before, so when the change was not made there is nothing to open.
    // The real files are used here so that no injected failure takes part.
    EXPECT_EQ(open_database(real, base, catalogue, records).message(), c.made ? "" : "could not open database");
    ASSERT_EQ(write(base), "");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"}));
  }
}

TEST(DatabaseWriterTest, ANameThatIsNotAFileIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("db.tg"));
  // The link points to a name that does not exist; it is refused all the same, for what stands at
  // the name itself.
  std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("link.x"));
  EXPECT_EQ(write(dir.file("db")), dir.file("db.tg") + " exists and is not a plain file");
  EXPECT_EQ(write(dir.file("link")), dir.file("link.x") + " exists and is not a plain file");
  // The lock is taken before the names are looked at, so each refused run leaves a lock file, but
  // no + file.
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.lock", "db.tg", "link.lock", "link.x"}));
}

TEST(DatabaseWriterTest, AMissingFolderFailsCleanly) {
  TempDir dir;
  std::string error = write(dir.file("no/db"));
  // Locking comes first, so a missing folder is reported for the lock file, and the folder is not
  // made.
  EXPECT_EQ(error, "cannot lock the database with " + dir.file("no/db.lock") + ": No such file or directory");
  EXPECT_FALSE(file_exists(dir.file("no")));
}

}  // namespace
}  // namespace mivo
