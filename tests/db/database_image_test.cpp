// Tests for the bytes of a database's files as the package lays them out, and for the room the header and a record
// leave.
#include "db/database_image.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace mivo {
namespace {

const GenerationMark MARK = generation_mark(7);
const std::string MARK_BYTES = "MIVO-GEN0000000000000007";

TEST(DatabaseImage, EachFileByteForByte) {
  std::string header = "MIVO  020000000shop\nCname\nCcity\n";
  header.resize(1000, '\0');
  EXPECT_EQ(header_block("shop", std::vector<std::string>{"name", "city"}, MARK), header + MARK_BYTES);

  std::string record = "Berg\nOslo\n";
  record.resize(1024, '\0');
  EXPECT_EQ(record_block(std::vector<std::string>{"Berg", "Oslo"}), record);
  EXPECT_EQ(record_block(std::vector<std::string>{}), std::string(1024, '\0'));

  EXPECT_EQ(index_entry(0x1234, MARK), MARK_BYTES + std::string(6, '\0') + "\x34\x12");

  std::string tags(512, '\0');
  tags[1] = tags[3] = 1;
  EXPECT_EQ(tag_table({false, true, false, true}), tags);
  EXPECT_EQ(tag_file({false, true, false, true}, MARK_BYTES, index_entry(1, MARK)), tags + MARK_BYTES);
  // Element 0 stands for no position, and positions beyond the table are not in it.
  std::vector<bool> all(600, true);
  EXPECT_EQ(tag_table(all), std::string(1, '\0') + std::string(511, '\1'));
  EXPECT_EQ(tag_table(tagged_up_to(3)), std::string("\0\1\1\1", 4) + std::string(508, '\0'));
  EXPECT_EQ(tag_table(tagged_up_to(0)), std::string(512, '\0'));
  std::vector<bool> first_600(601, true);
  first_600[0] = false;
  EXPECT_EQ(tagged_up_to(600), first_600);
}

TEST(DatabaseImage, TheRoomTheHeaderAndARecordTake) {
  // 15 bytes before the title, its LF, and a letter and an LF around each name.
  EXPECT_EQ(header_bytes_needed("shop", std::vector<std::string>{"name", "city"}), 15u + 5 + 6 + 6);
  const std::vector<std::string> fullest(16, std::string(57, 'n'));
  EXPECT_EQ(header_bytes_needed(std::string(40, 't'), fullest), HEADER_NAMES_END);
  EXPECT_EQ(header_block(std::string(40, 't'), fullest, MARK).size(), HEADER_BYTES);
  // Each value and its LF.
  EXPECT_EQ(record_bytes_needed(std::vector<std::string_view>{"Berg", "", "Oslo"}), 5u + 1 + 5);
  EXPECT_EQ(record_bytes_needed(std::vector<std::string_view>{std::string(1023, 'x')}), RECORD_BYTES);
}

// Records flattened for the writers: each takes exactly its fields' places,
// so a short or long record never shifts a value into the next one.
TEST(DatabaseImage, RecordViewsGiveEachRecordItsFieldsPlaces) {
  const std::vector<std::vector<std::string>> records{{"a"}, {"b", "c", "d"}, {"e", "f"}};
  const std::vector<std::string_view> views = record_views(records, 2);
  EXPECT_EQ(views, (std::vector<std::string_view>{"a", "", "b", "c", "e", "f"}));
}

}  // namespace
}  // namespace mivo
