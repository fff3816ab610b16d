// Tests for reading a database's records in large pieces, split as the program splits them, and its index whole.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "db/database_bytes.h"
#include "db/records.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::TempDir;
using test::write_file;

std::string block_of(const std::string& text) {
  std::string b = text;
  b.resize(RECORD_BYTES, '\0');
  return b;
}

TEST(DatabaseBytes, SplitsRecordsAsTheProgramDoes) {
  const std::vector<std::string> blocks = {
      block_of("a\nb\nc\n"),
      block_of("a\nb\nc\nd\ne\n"),                  // more values than fields
      block_of("a\nb\n"),                           // fewer: the rest are empty
      block_of(std::string("a\0x\nb\0\0\n", 8)),    // a NUL ends a value early
      block_of("\n\n\n"),
      block_of(""),
      std::string(RECORD_BYTES - 1, 'x') + "\n",    // one long value
      std::string(RECORD_BYTES, 'x'),               // no line end at all
      block_of(std::string("a\n\0\0\0b\nc\n", 10)),  // a line end after NUL bytes still ends a value
  };
  std::string database = test::header_block({"one", "two", "three"});
  for (const std::string& b : blocks) database += b;
  TempDir dir;
  write_file(dir.file("db.db"), database);
  PosixFiles files;
  for (int count : {0, 1, 3, 5}) {
    RecordAccess program;
    program.attach(files.open_read(dir.file("db.db")), nullptr);
    for (std::size_t n = 1; n <= blocks.size(); ++n) {
      ASSERT_TRUE(program.read_record(static_cast<std::uint16_t>(n), count));
      std::array<std::string_view, 5> values{};
      split_record(blocks[n - 1], std::span(values.data(), static_cast<std::size_t>(count)));
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(values[static_cast<std::size_t>(i)], program.field_value(i)) << "record " << n << " field " << i;
      }
    }
  }
}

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
  std::unique_ptr<File> database = files.open_read(dir.file("db.db"));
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
  std::unique_ptr<File> database = files.open_read(dir.file("db.db"));
  RecordBlocks blocks(*database);
  EXPECT_TRUE(blocks.block(2));
  EXPECT_FALSE(blocks.block(3));
  EXPECT_TRUE(blocks.block(0));  // the header is block 0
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
