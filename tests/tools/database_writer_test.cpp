// Tests for writing a database: all three files appear together or none does.
#include "mkdb/database_writer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace mivo::mkdb {
namespace {

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

// Lists everything in the folder, so a temporary file left behind shows up as an extra name.
std::vector<std::string> names_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no set order, so they are sorted before being
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<CsvRow> RECORDS = {{"a"}, {"b"}};
// The header fills one block of 1024 bytes, the size each record takes too.
const std::string HEADER(1024, 'h');
const std::string TAGS(512, '\1');

TEST(DatabaseWriterTest, ReplacesAnEarlierDatabase) {
  TempDir dir;
  for (const char* suffix : {".db", ".x", ".tg"}) write_file(dir.file(std::string("db") + suffix), "old");
  ASSERT_EQ(write_database(dir.file("db"), HEADER, RECORDS, TAGS), "");
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.tg", "db.x"}));
  // One header block and two records padded to 1024 bytes each make 3072; the index below has 32
  // bytes for each record, so 64.
  EXPECT_EQ(read_file(dir.file("db.db")).size(), 3u * 1024);
  EXPECT_EQ(read_file(dir.file("db.x")).size(), 2u * 32);
  EXPECT_EQ(read_file(dir.file("db.tg")), TAGS);
}

TEST(DatabaseWriterTest, AFailureOnALaterFileLeavesTheEarlierDatabaseAlone) {
  // Each case blocks the temporary name of one file with a folder, so that
  // the files before it are written and must be taken back.
  for (const char* blocked : {".db", ".x", ".tg"}) {
    TempDir dir;
    for (const char* suffix : {".db", ".x", ".tg"}) write_file(dir.file(std::string("db") + suffix), "old");
    // This must match the name the writer makes, such as db.x.tmp-123 for process 123; otherwise
    // the folder blocks nothing. The writer runs in this same process, so getpid agrees.
    std::string temporary = dir.file(std::string("db") + blocked + ".tmp-" + std::to_string(getpid()));
    std::filesystem::create_directory(temporary);
    std::string error = write_database(dir.file("db"), HEADER, RECORDS, TAGS);
    // rfind from position 0 tests only the beginning; the system's own words follow it.
    EXPECT_EQ(error.rfind("cannot create " + temporary + ": ", 0), 0u) << error;
    // The blocking folder has to go before the listing, or it would count as a leftover.
    std::filesystem::remove(temporary);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"db.db", "db.tg", "db.x"})) << blocked;
    for (const char* suffix : {".db", ".x", ".tg"}) {
      EXPECT_EQ(read_file(dir.file(std::string("db") + suffix)), "old") << blocked << " " << suffix;
    }
  }
}

TEST(DatabaseWriterTest, ANameThatIsNotAFileIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  // The obstacle is at the last of the three names, so the listing below shows that all names are
  // checked before the first file is made.
  std::filesystem::create_directory(dir.file("db.tg"));
  EXPECT_EQ(write_database(dir.file("db"), HEADER, RECORDS, TAGS), dir.file("db.tg") + " exists and is not a plain file");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"db.tg"});
}

TEST(DatabaseWriterTest, AMissingFolderFailsCleanly) {
  TempDir dir;
  std::string error = write_database(dir.file("no/db"), HEADER, RECORDS, TAGS);
  // The expected text stops at "tmp-" because the process number follows.
  EXPECT_EQ(error.rfind("cannot create " + dir.file("no/db.db.tmp-"), 0), 0u) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(file_exists(dir.file("no")));
}

}  // namespace
}  // namespace mivo::mkdb
