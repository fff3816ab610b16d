// Tests for adding records to a database as one change: the bytes of the
// three files, index entries of another program kept as they are, and any
// failing file operation leaving every reader the old database or the new.
#include "db/database_append.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/database_replacement.h"
#include "db/database_writer.h"
#include "db/open_database.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;

const std::vector<std::string> NAMES = {"n"};
const std::vector<std::vector<std::string>> OLD = {{"a"}, {"b"}, {"c"}};
const std::vector<std::vector<std::string>> ADDED = {{"d"}, {"e"}};

// An import of OLD at dir/db, position 2 tagged.
std::string make(const TempDir& dir) {
  PosixFiles files;
  std::string base = dir.file("db");
  EXPECT_EQ(write_database(files, base, "db", NAMES, OLD, {false, false, true}).message(), "");
  return base;
}

// ADDED appended, the position of the second tagged; "" or what failed.
std::string append(Files& files, const std::string& base) {
  std::vector<bool> tagged(TAG_BYTES, false);
  tagged[5] = true;
  DatabaseAppend database(files, base);
  Outcome appended = database.failure() ? database.append(ADDED, tagged) : database.failure();
  EXPECT_EQ(appended.ok(), appended.message().empty()) << "a failure says what failed";
  return std::string(appended.message());
}

using Files3 = std::array<std::string, 3>;
// The bytes of the files a reader takes for the database.
Files3 read_as_the_database(const std::string& base) {
  PosixFiles files;
  const CurrentFiles current = current_database_files(files, base);
  return {read_file(current.database), read_file(current.index), read_file(current.tags)};
}

std::string mark(int n) {
  std::string digits = std::to_string(n);
  return "MIVO-GEN" + std::string(16 - digits.size(), '0') + digits;
}

TEST(DatabaseAppendTest, IndexEntriesWithoutAMarkKeepTheirBytes) {
  TempDir dir;
  const std::string base = make(dir);
  // The index as a script rewrote it: the first entry its own bytes, the
  // second the package's, moved.
  const std::string own = std::string(30, 'k') + std::string("\x03\x00", 2);
  const std::string moved = read_file(base + ".x").substr(0, 32);
  test::write_file(base + ".x", own + moved);
  PosixFiles files;
  ASSERT_EQ(append(files, base), "");
  const std::string gen2 = mark(2);
  EXPECT_EQ(read_file(base + ".x"), own + gen2 + moved.substr(24) + gen2 + std::string(6, '\0') + "\x04" + '\0' + gen2 +
                                        std::string(6, '\0') + "\x05" + '\0');
  // The header keeps its bytes up to its mark; the tag file keeps the old
  // positions', and tags the second record added, at position 3 + 2.
  const std::string db = read_file(base + ".db");
  EXPECT_EQ(db.size(), 6u * 1024);
  EXPECT_EQ(db.substr(1000, 24), gen2);
  EXPECT_EQ(read_file(base + ".tg"), test::tag_bytes({2, 5}) + gen2);
  Catalogue catalogue;
  RecordAccess records;
  EXPECT_EQ(open_database(files, base, catalogue, records).message(), "");
}

TEST(DatabaseAppendTest, AnyFailingOperationLeavesEveryReaderTheOldDatabaseOrTheNew) {
  Files3 new_files;
  {
    TempDir dir;
    const std::string base = make(dir);
    PosixFiles files;
    ASSERT_EQ(append(files, base), "");
    new_files = read_as_the_database(base);
  }
  int failures = 0;
  for (int op = 0; op < static_cast<int>(test::FileOp::count); ++op) {
    for (int n = 1;; ++n) {
      TempDir dir;
      const std::string base = make(dir);
      const Files3 old_files = read_as_the_database(base);
      PosixFiles real;
      test::FaultyFiles files(real);
      files.only_for(base);
      files.fail(static_cast<test::FileOp>(op), n);
      const std::string failure = append(files, base);
      if (!files.failed()) break;
      ++failures;
      const std::string where = std::string(test::file_op_name(static_cast<test::FileOp>(op))) + " " +
                                std::to_string(n) + " of " + files.failed_path() + ": " + failure;
      const Files3 read = read_as_the_database(base);
      // A failure after the change says so: the new files are the database.
      if (failure.empty() || failure.find("the change is made all the same") != std::string::npos ||
          failure.find("the new files are in place") != std::string::npos) {
        EXPECT_TRUE(read == new_files) << where;
      } else {
        EXPECT_TRUE(read == old_files) << where;
      }
      // The next writer starts from whatever is the database.
      ASSERT_EQ(append(real, base), "") << where;
    }
  }
  EXPECT_GT(failures, 20);
}

}  // namespace
}  // namespace mivo
