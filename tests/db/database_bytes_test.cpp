// Tests for reading a database's records in large pieces and its index whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/database_bytes.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::TempDir;
using test::write_file;

// A database file of `count` records, each holding its number.
std::string numbered_records(int count) {
  std::string bytes = test::header_block({"n"});
  for (int n = 1; n <= count; ++n) bytes += test::record_block({std::to_string(n)});
  return bytes;
}

TEST(DatabaseBytes, ReadsManyBlocksAtATimeAndSkipsLongGaps) {
  TempDir dir;
  const int per_read = static_cast<int>(RecordBlocks::BLOCKS_PER_READ);
  const int count = 4 * per_read;
  write_file(dir.file("db.db"), numbered_records(count));
  PosixFiles real;
  test::FaultyFiles files(real);  // counts the reads
  std::unique_ptr<File> database = files.open_read(dir.file("db.db")).value_or(nullptr);
  ASSERT_NE(database, nullptr);
  RecordBlocks blocks(*database);
  auto first_line = [&](int n) {
    std::optional<std::string_view> b = blocks.block(static_cast<std::uint16_t>(n));
    return b ? std::string(b->substr(0, b->find('\n'))) : std::string("none");
  };
  // Every record of the first read's reach, then one far beyond it.
  for (int n = 1; n < per_read; n += 3) ASSERT_EQ(first_line(n), std::to_string(n));
  EXPECT_EQ(files.calls(test::FileOp::read), 1);
  EXPECT_EQ(first_line(2 * per_read + 7), std::to_string(2 * per_read + 7));
  EXPECT_EQ(first_line(3 * per_read + 6), std::to_string(3 * per_read + 6));
  EXPECT_EQ(files.calls(test::FileOp::read), 2);
  EXPECT_EQ(first_line(count), std::to_string(count));
  EXPECT_EQ(first_line(count + 1), "none");  // beyond the end of the file
  // Asked again for an earlier one, it reads again.
  EXPECT_EQ(first_line(5), "5");
}

TEST(DatabaseBytes, AShortLastBlockIsNotARecord) {
  TempDir dir;
  write_file(dir.file("db.db"), numbered_records(2) + "3\n");
  PosixFiles files;
  std::unique_ptr<File> database = files.open_read(dir.file("db.db")).value_or(nullptr);
  ASSERT_NE(database, nullptr);
  RecordBlocks blocks(*database);
  EXPECT_TRUE(blocks.block(2));
  EXPECT_FALSE(blocks.block(3));
  EXPECT_TRUE(blocks.block(0));  // the header is block 0
}

// Records viewed in memory, asked for in any order: the same blocks as
// read, a short last block no record, and nothing past the end.
TEST(DatabaseBytes, RecordsViewedInMemoryAreTheBlocksAsRead) {
  TempDir dir;
  const int count = static_cast<int>(RecordBlocks::BLOCKS_PER_READ) + 3;
  write_file(dir.file("db.db"), numbered_records(count) + "short\n");
  PosixFiles real;
  test::FaultyFiles reading(real);  // its files give no view, and are read
  std::unique_ptr<File> viewed_file = real.open_read(dir.file("db.db")).value_or(nullptr);
  std::unique_ptr<File> plain_file = reading.open_read(dir.file("db.db")).value_or(nullptr);
  RecordBlocks viewed(*viewed_file);
  RecordBlocks read(*plain_file);
  ASSERT_TRUE(viewed.concurrent());
  ASSERT_FALSE(read.concurrent());
  for (int n : {count, 1, 2, count / 2, 0}) {
    std::optional<std::string_view> v = viewed.block(static_cast<std::uint16_t>(n));
    ASSERT_TRUE(v) << n;
    EXPECT_EQ(v->size(), RECORD_BYTES);
    RecordBlocks fresh(*plain_file);  // asked for in rising order, from one
    EXPECT_EQ(*v, *fresh.block(static_cast<std::uint16_t>(n))) << n;
  }
  EXPECT_FALSE(viewed.block(static_cast<std::uint16_t>(count + 1)));  // the short last block
  EXPECT_FALSE(viewed.block(static_cast<std::uint16_t>(count + 2)));
  EXPECT_FALSE(viewed.block(65535));
  EXPECT_FALSE(read.block(static_cast<std::uint16_t>(count + 1)));
}

TEST(DatabaseBytes, AnIndexViewedInMemoryMovesWithItsBytes) {
  TempDir dir;
  const std::string bytes = test::index_bytes({7, 3, 65535});
  write_file(dir.file("db.x"), bytes);
  PosixFiles files;
  std::unique_ptr<File> file = files.open_read(dir.file("db.x")).value_or(nullptr);
  std::unique_ptr<FileView> view = file->view();
  ASSERT_TRUE(view);
  IndexImage first(std::move(view));
  IndexImage index(std::move(first));
  ASSERT_EQ(index.entries(), 3u);
  EXPECT_EQ(index.record_number(0), 7);
  EXPECT_EQ(index.record_number(2), 65535);
  EXPECT_EQ(index.entry(1), test::index_bytes({3}));
  // One read into memory moves too, its view following it.
  IndexImage held{std::string(bytes)};
  IndexImage moved(std::move(held));
  EXPECT_EQ(moved.record_number(1), 3);
}

TEST(DatabaseBytes, TheIndexWholeAndItsRecordNumbers) {
  IndexImage index(test::index_bytes({1, 300, 65535}));
  ASSERT_TRUE(index.whole());
  ASSERT_EQ(index.entries(), 3u);
  EXPECT_EQ(index.record_number(0), 1);
  EXPECT_EQ(index.record_number(1), 300);
  EXPECT_EQ(index.record_number(2), 65535);
  EXPECT_EQ(index.entry(1), test::index_bytes({300}));
  EXPECT_FALSE(IndexImage(test::index_bytes({1}) + "x").whole());
}

}  // namespace
}  // namespace mivo
