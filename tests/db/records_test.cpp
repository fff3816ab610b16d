// Tests for the index walk, tags and record splitting.
#include "db/records.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace mivo {
namespace {

using test::header_block;
using test::index_bytes;
using test::record_block;
using test::TempDir;
using test::write_file;

struct Opened {
  TempDir dir;
  PosixFiles files;
  RecordAccess records;
};

void open(Opened& o, const std::string& db, const std::string& index) {
  write_file(o.dir.file("d.db"), db);
  write_file(o.dir.file("d.x"), index);
  o.records.attach(o.files.open_read(o.dir.file("d.db")), o.files.open_read(o.dir.file("d.x")));
}

TEST(RecordAccess, WalksTheIndexInOrderThenEnds) {
  Opened o;
  open(o, header_block({"a"}), index_bytes({5, 2, 0x1234}));
  o.records.rewind_index();
  for (int pass = 0; pass < 2; ++pass) {
    IndexEntry e = o.records.next_index_entry();
    ASSERT_EQ(e.kind, IndexEntry::Kind::entry);
    EXPECT_EQ(e.position, 1);
    EXPECT_EQ(e.record_number, 5);
    e = o.records.next_index_entry();
    EXPECT_EQ(e.position, 2);
    EXPECT_EQ(e.record_number, 2);
    e = o.records.next_index_entry();
    EXPECT_EQ(e.position, 3);
    EXPECT_EQ(e.record_number, 0x1234);  // least significant byte first
    EXPECT_EQ(o.records.next_index_entry().kind, IndexEntry::Kind::end);
    o.records.rewind_index();
  }
}

TEST(RecordAccess, IndexSizesThatAreNotWholeEntries) {
  const struct {
    std::size_t size;
    std::vector<IndexEntry::Kind> kinds;
  } cases[] = {
      {0, {IndexEntry::Kind::end}},
      {31, {IndexEntry::Kind::broken}},
      {32, {IndexEntry::Kind::entry, IndexEntry::Kind::end}},
      {33, {IndexEntry::Kind::entry, IndexEntry::Kind::broken}},
  };
  for (const auto& c : cases) {
    Opened o;
    open(o, header_block({"a"}), index_bytes({1, 1}).substr(0, c.size));
    o.records.rewind_index();
    for (IndexEntry::Kind kind : c.kinds) {
      EXPECT_EQ(o.records.next_index_entry().kind, kind) << "index of " << c.size << " bytes";
    }
  }
}

TEST(RecordAccess, TagsAreByIndexPosition) {
  RecordAccess r;
  r.tags()[1] = 1;
  r.tags()[7] = 255;
  r.tags()[511] = 3;
  EXPECT_TRUE(r.is_tagged(1));
  EXPECT_TRUE(r.is_tagged(7));
  EXPECT_TRUE(r.is_tagged(511));
  EXPECT_FALSE(r.is_tagged(2));
  EXPECT_FALSE(r.is_tagged(512));
  EXPECT_FALSE(r.is_tagged(70000));
}

TEST(RecordAccess, SplitsARecordIntoTheCataloguesFields) {
  Opened o;
  open(o, header_block({"x", "y", "z"}) + record_block({"first"}) +
              record_block({"a", "b", "c", "extra", "more"}),
       "");
  ASSERT_TRUE(o.records.read_record(2, 3));
  EXPECT_STREQ(o.records.field_value(0), "a");
  EXPECT_STREQ(o.records.field_value(1), "b");
  EXPECT_STREQ(o.records.field_value(2), "c");
  ASSERT_TRUE(o.records.read_record(1, 3));
  EXPECT_STREQ(o.records.field_value(0), "first");
  EXPECT_STREQ(o.records.field_value(1), "");  // fewer values than fields: empty
  EXPECT_STREQ(o.records.field_value(2), "");
}

TEST(RecordAccess, ANulByteEndsAValueEarly) {
  Opened o;
  open(o, header_block({"x", "y"}) + record_block({std::string("ab\0cd", 5), "e"}), "");
  ASSERT_TRUE(o.records.read_record(1, 2));
  EXPECT_STREQ(o.records.field_value(0), "ab");
  EXPECT_STREQ(o.records.field_value(1), "e");
}

TEST(RecordAccess, ShortOrMissingRecordsCannotBeRead) {
  Opened o;
  open(o, header_block({"x"}) + record_block({"a"}) + std::string(100, 'b'), "");
  EXPECT_TRUE(o.records.read_record(1, 1));
  EXPECT_FALSE(o.records.read_record(2, 1));  // incomplete last record
  EXPECT_FALSE(o.records.read_record(60000, 1));
}

}  // namespace
}  // namespace mivo
