// Tests for a database's files changed as one: which files a reader takes,
// what the next writer makes of what an ended one left, the new files'
// modes, and the lock that readers and writers share.
#include "db/database_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "db/database_files.h"
#include "db/database_lock.h"
#include "db/open_database.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

// Sets up database files in a temporary folder, some as a writer that ended part-way would leave
// them, and compares what readers and writers then do with fixed names, contents and messages. New
// files have the old endings with a + added, and a regular .tg+ is what makes a change count as
// made. From then on a reader takes each new file still standing, and the next writer, holding the
// lock, renames them into place. Without it the new files are ignored, and the next writer removes
// them.
std::vector<std::string> names_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives names in no set order, so they are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// The files a reader takes for the database, by their names' endings.
std::vector<std::string> taken(Files& files, const std::string& base) {
  CurrentFiles current = current_database_files(files, base);
  std::vector<std::string> endings;
  for (const std::string* name : {&current.database, &current.index, &current.tags}) {
    endings.push_back(name->substr(base.size()));
  }
  return endings;
}

// The deciding name is .tg+. Once it stands, a + name is taken where it exists and the plain name
// where it does not, because that file has already been renamed. The tags are renamed last, since
// .tg+ has to stand until the records and the index are in place.
TEST(DatabaseReplacement, AReaderTakesTheNewFilesOnlyOnceTheChangeIsMade) {
  const struct {
    const char* what;
    std::vector<const char*> standing;  // new files of a writer that ended
    std::vector<std::string> taken;
  } cases[] = {
      {"no new files", {}, {".db", ".x", ".tg"}},
      {"a new index, no change made", {".x+"}, {".db", ".x", ".tg"}},
      {"new records and index, no change made", {".db+", ".x+"}, {".db", ".x", ".tg"}},
      {"the change made, nothing in place yet", {".db+", ".x+", ".tg+"}, {".db+", ".x+", ".tg+"}},
      {"the change made, the records in place", {".x+", ".tg+"}, {".db", ".x+", ".tg+"}},
      {"the change made, all but the tags in place", {".tg+"}, {".db", ".x", ".tg+"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string base = dir.file("db");
    // Only the new files are made, and empty, with no .db, .x or .tg beside them, so the choice is
    // seen to rest on which new names stand and not on contents.
    for (const char* ending : c.standing) write_file(base + ending, "");
    PosixFiles files;
    EXPECT_EQ(taken(files, base), c.taken) << c.what;
  }
  // What is not a regular file makes no change: a link, a FIFO, a folder.
  TempDir dir;
  const std::string base = dir.file("db");
  write_file(base + ".x+", "");
  write_file(dir.file("elsewhere"), "");
  // The link leads to an existing regular file, so a check that followed links would count .tg+ as
  // there and take .x+ as well.
  std::filesystem::create_symlink(dir.file("elsewhere"), base + ".tg+");
  PosixFiles files;
  EXPECT_EQ(taken(files, base), (std::vector<std::string>{".db", ".x", ".tg"}));
}

// The owner of a new file matters where the folder has the sticky bit. No .db+ is made, so the
// records stay .db in each of the three checks, and the other two endings show the decision.
TEST(DatabaseReplacement, NewFilesAnotherUserPutInASharedFolderMakeNoChange) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to another user";
  TempDir dir;
  const std::string base = dir.file("db");
  for (const char* ending : {".db", ".x", ".tg"}) write_file(base + ending, "");
  for (const char* ending : {".x+", ".tg+"}) {
    write_file(base + ending, "");
    ASSERT_EQ(::chown((base + ending).c_str(), 65534, 65534), 0);
  }
  PosixFiles files;
  // In a folder where everyone may make files but replace only their own.
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  EXPECT_EQ(taken(files, base), (std::vector<std::string>{".db", ".x", ".tg"}));
  // Theirs where they own the files they stand for.
  for (const char* ending : {".x", ".tg"}) ASSERT_EQ(::chown((base + ending).c_str(), 65534, 65534), 0);
  EXPECT_EQ(taken(files, base), (std::vector<std::string>{".db", ".x+", ".tg+"}));
  // In a folder without the sticky bit anyone who may make them may replace the database's files as well.
  for (const char* ending : {".x", ".tg"}) ASSERT_EQ(::chown((base + ending).c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  EXPECT_EQ(taken(files, base), (std::vector<std::string>{".db", ".x+", ".tg+"}));
}

TEST(DatabaseReplacement, TheNextWriterPutsAMadeChangeInPlaceAndRemovesAnUnmadeOne) {
  PosixFiles files;
  {
    TempDir dir;
    const std::string base = dir.file("db");
    for (const char* ending : {".db", ".x", ".tg"}) write_file(base + ending, "old");
    // No .db+ stands here, as when the records were renamed before the writer ended, so .db must
    // keep its content while .x and .tg take theirs from the new files.
    for (const char* ending : {".x+", ".tg+"}) write_file(base + ending, "new");
    Result<DatabaseLock> locking = lock_database_for_writing(files, base, Writing::makes);
    ASSERT_TRUE(locking);
    EXPECT_EQ(mend_database(files, base, *locking).message(), "");
    // Locking makes db.lock, and it stays after the mending; the + names must be gone.
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"}));
    EXPECT_EQ(read_file(base + ".db"), "old");
    EXPECT_EQ(read_file(base + ".x"), "new");
    EXPECT_EQ(read_file(base + ".tg"), "new");
  }
  {
    TempDir dir;
    const std::string base = dir.file("db");
    for (const char* ending : {".db", ".x", ".tg"}) write_file(base + ending, "old");
    // Two new files are still not a change without a regular .tg+, so both must be removed and the
    // old three left as they were.
    for (const char* ending : {".db+", ".x+"}) write_file(base + ending, "new");
    // A link at the name that makes the change is removed, never followed.
    write_file(dir.file("elsewhere"), "kept");
    std::filesystem::create_symlink(dir.file("elsewhere"), base + ".tg+");
    Result<DatabaseLock> locking = lock_database_for_writing(files, base, Writing::makes);
    ASSERT_TRUE(locking);
    EXPECT_EQ(mend_database(files, base, *locking).message(), "");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x", "elsewhere"}));
    for (const char* ending : {".db", ".x", ".tg"}) EXPECT_EQ(read_file(base + ending), "old") << ending;
    EXPECT_EQ(read_file(dir.file("elsewhere")), "kept");
  }
}

TEST(DatabaseReplacement, NewFilesHaveTheOldFilesModesFromTheStartAndGoUnlessTheChangeIsMade) {
  TempDir dir;
  const std::string base = dir.file("db");
  for (const char* ending : {".db", ".x", ".tg"}) write_file(base + ending, "old");
  ASSERT_EQ(::chmod((base + ".x").c_str(), 0600), 0);
  PosixFiles files;
  Result<DatabaseLock> locking = lock_database_for_writing(files, base, Writing::makes);
  ASSERT_TRUE(locking);
  using Part = DatabaseReplacement::Part;
  {
    // A replacement whose make_change was not called removes what start made when it is destroyed;
    // the inner block ends to bring that about.
    DatabaseReplacement replacement(files, base, *locking);
    Result<File*> index = replacement.start(Part::index);
    ASSERT_TRUE(index);
    struct stat st {};
    ASSERT_EQ(::stat((base + ".x+").c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. A mode set only after writing
    // could leave a private index readable to others for a while.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "while it is written";
    ASSERT_TRUE(replacement.start(Part::tags));
    // Never made: both go.
  }
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"}));
  {
    DatabaseReplacement replacement(files, base, *locking);
    // Each part goes through start, write and finish before make_change is called once for both.
    // The records are not started, so .db keeps its old content.
    for (Part part : {Part::index, Part::tags}) {
      File* file = replacement.start(part).value_or(nullptr);
      ASSERT_NE(file, nullptr);
      ASSERT_TRUE(file->write("new", 3));
      ASSERT_TRUE(replacement.finish(part));
    }
    EXPECT_EQ(replacement.make_change().message(), "");
  }
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"}));
  EXPECT_EQ(read_file(base + ".db"), "old");
  EXPECT_EQ(read_file(base + ".x"), "new");
  EXPECT_EQ(read_file(base + ".tg"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((base + ".x").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A reader goes on without the lock when something else stands at the lock's name, so the database
// stays readable; a writer must have the lock and gives up with the reason.
TEST(DatabaseLock, AReaderWithoutALockFileReadsAndAWriterIsRefused) {
  TempDir dir;
  const std::string base = dir.file("db");
  test::write_database(base, {.fields = {"name"}, .records = {{"Ann"}}});
  // Something other than a regular file at the lock's name.
  ASSERT_EQ(::mkfifo((base + ".lock").c_str(), 0600), 0);
  PosixFiles files;
  Result<DatabaseLock> reading = lock_database_for_reading(files, base);
  EXPECT_TRUE(reading);
  Catalogue catalogue;
  RecordAccess records;
  EXPECT_EQ(open_database(files, base, catalogue, records).message(), "");
  Result<DatabaseLock> writing = lock_database_for_writing(files, base, Writing::makes);
  EXPECT_FALSE(writing);
  EXPECT_EQ(writing.message(), "cannot lock the database: " + base + ".lock is not a regular file");
}

TEST(DatabaseLock, BesideNoDatabaseOnlyAWriterThatMakesOneMakesTheLockFile) {
  TempDir dir;
  const std::string base = dir.file("typo");
  PosixFiles files;
  EXPECT_TRUE(lock_database_for_reading(files, base));
  // Writing::changes needs an existing database, and its refusal leaves no lock file, so a
  // mistyped name leaves nothing behind.
  EXPECT_EQ(lock_database_for_writing(files, base, Writing::changes).message(), "could not open database");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{});
  EXPECT_TRUE(lock_database_for_writing(files, base, Writing::makes));
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"typo.lock"});
}

TEST(DatabaseLock, ALockHeldBeyondTheWaitIsSaid) {
  TempDir dir;
  const std::string base = dir.file("db");
  test::write_database(base, {.fields = {"name"}, .records = {{"Ann"}}});
  PosixFiles real;
  test::FaultyFiles files(real);
  // The injected failure acts as a lock still held when the wait runs out, so the messages can be
  // checked without another holder.
  files.fail(test::FileOp::lock, 1);
  Catalogue catalogue;
  RecordAccess records;
  EXPECT_EQ(open_database(files, base, catalogue, records).message(), DATABASE_BUSY);
  files.fail(test::FileOp::lock, 2);
  Result<DatabaseLock> writing = lock_database_for_writing(files, base, Writing::makes);
  EXPECT_EQ(writing.message(), "the database is in use: another program has held its lock " + base +
                                 ".lock for 10 seconds; try again when it is done");
  // The real wait, shortened: another holder in this process counts as another program.
  Result<DatabaseLock> held = lock_database_for_writing(real, base, Writing::changes);
  ASSERT_TRUE(held);
  EXPECT_EQ(lock_database_for_reading(real, base, std::chrono::milliseconds(20)).message(), DATABASE_BUSY);
  // The wait is told in seconds: 1000 milliseconds become 1 second, in the singular, where the
  // default above gave 10 seconds.
  EXPECT_EQ(lock_database_for_writing(real, base, Writing::changes, std::chrono::milliseconds(1000)).message(),
            "the database is in use: another program has held its lock " + base +
                ".lock for 1 second; try again when it is done");
}

}  // namespace
}  // namespace mivo
