// Tests for the index walk, tags and record splitting.
#include "db/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::header_block;
using test::index_bytes;
using test::record_block;
using test::TempDir;
using test::write_file;

// Members are destroyed in reverse order, so the records go first and the directory last: the
// files that the records hold open never outlive the directory they lie in.
struct Opened {
  TempDir dir;
  PosixFiles files;
  RecordAccess records;
};

// Both files are written in full before either is opened. An open that fails passes a null file to
// attach instead of stopping here, so the failure only shows in the caller's own checks.
void open(Opened& o, const std::string& db, const std::string& index) {
  write_file(o.dir.file("d.db"), db);
  write_file(o.dir.file("d.x"), index);
  o.records.attach(o.files.open_read(o.dir.file("d.db")).value_or(nullptr),
                   o.files.open_read(o.dir.file("d.x")).value_or(nullptr));
}

TEST(RecordAccess, WalksTheIndexInOrderThenEnds) {
  Opened o;
  // 0x1234 has two different bytes, stored as 34 12. Read in the wrong order it would come out as
  // 0x3412, or 13330.
  open(o, header_block({"a"}), index_bytes({5, 2, 0x1234}));
  o.records.rewind_index();
  // The second pass starts from an index already walked to its end, so the rewind at the foot of
  // the loop has to clear the ended state as well as the position.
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

// An index entry takes 32 bytes. An empty index simply ends, while one byte short of an entry or
// one byte beyond it leaves a remainder that must be told apart from a proper end.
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
    // The two entries make 64 bytes, which are then cut to the case's size: 33 keeps the first
    // entry whole and one byte of the second.
    open(o, header_block({"a"}), index_bytes({1, 1}).substr(0, c.size));
    o.records.rewind_index();
    for (IndexEntry::Kind kind : c.kinds) {
      EXPECT_EQ(o.records.next_index_entry().kind, kind) << "index of " << c.size << " bytes";
    }
  }
}

TEST(RecordAccess, TagsAreByIndexPosition) {
  RecordAccess r;
  // Any byte other than zero tags its position, hence the 1, 255 and 3. Position 511 is the last
  // one in the table.
  r.tags()[1] = 1;
  r.tags()[7] = 255;
  r.tags()[511] = 3;
  EXPECT_TRUE(r.is_tagged(1));
  EXPECT_TRUE(r.is_tagged(7));
  EXPECT_TRUE(r.is_tagged(511));
  EXPECT_FALSE(r.is_tagged(2));
  EXPECT_FALSE(r.is_tagged(512));
  // This is more than a 16-bit number can hold. Positions past the table must give false, not a
  // look beyond its end.
  EXPECT_FALSE(r.is_tagged(70000));
  // Past the table, the extension's tags: byte k for position 512 + k.
  r.set_tag_extension(TagExtension::used, {1, 0, 7});
  EXPECT_TRUE(r.is_tagged(512));
  EXPECT_FALSE(r.is_tagged(513));
  EXPECT_TRUE(r.is_tagged(514));
  // Three extension bytes cover 512 to 514, so 515 is the first position past them.
  EXPECT_FALSE(r.is_tagged(515));
  EXPECT_TRUE(r.is_tagged(511));
  // An extension ignored tags nothing.
  r.set_tag_extension(TagExtension::ignored, {1, 1, 1});
  // The same position was tagged a moment ago, so the new state has to replace the old one, even
  // though the bytes handed over would tag it.
  EXPECT_FALSE(r.is_tagged(512));
  EXPECT_EQ(r.tag_extension(), TagExtension::ignored);
}

// The values of records 1 to n: "v1" to "vn".
std::string numbered_records(int n) {
  // The header is block 0, so record r starts at r * RECORD_BYTES, which the tests that change the
  // file in place count on.
  std::string db = header_block({"v"});
  for (int r = 1; r <= n; ++r) db += record_block({"v" + std::to_string(r)});
  return db;
}

TEST(RecordAccess, RecordsInTheFilesOrderAreReadManyAtATimeAndOthersAlone) {
  const struct {
    const char* what;
    std::vector<int> order;
    // The most reads of the database file that the order may cost; fewer also pass. In the rising
    // case, 199 blocks in four reads means at least 50 blocks a read.
    int most_reads;
  } cases[] = {
      // The first alone, then the blocks after it READ_AHEAD_BLOCKS at a time.
      {"rising, one after the next",
       [] {
         std::vector<int> v;
         for (int r = 1; r <= 200; ++r) v.push_back(r);
         return v;
       }(),
       1 + 4},
      {"falling",
       [] {
         std::vector<int> v;
         for (int r = 200; r >= 1; --r) v.push_back(r);
         return v;
       }(),
       200},
      {"every other one",
       [] {
         std::vector<int> v;
         for (int r = 1; r <= 200; r += 2) v.push_back(r);
         return v;
       }(),
       100},
      // 5 alone, 6 on ahead, 3 alone, 4 on ahead, 200 and 1 alone.
      {"back to an earlier run", {5, 6, 7, 3, 4, 5, 6, 200, 1}, 6},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir.file("d.db"), numbered_records(200));
    write_file(dir.file("d.x"), "");
    PosixFiles real;
    test::FaultyFiles files(real);
    files.only_for(dir.file("d.db"));
    RecordAccess records;
    records.attach(files.open_read(dir.file("d.db")).value_or(nullptr),
                   files.open_read(dir.file("d.x")).value_or(nullptr));
    // A record is read ahead only when it follows the one before it. In the last case 7 comes from
    // the read made for 6, and the second 5 and 6 from the read made for 4, so nine records cost
    // six reads.
    for (int r : c.order) {
      ASSERT_TRUE(records.read_record(static_cast<std::uint16_t>(r), 1)) << c.what << ", record " << r;
      EXPECT_EQ(records.field_value(0), "v" + std::to_string(r)) << c.what;
    }
    EXPECT_LE(files.calls(test::FileOp::read), c.most_reads) << c.what;
  }
}

// Records read ahead may be older than the file, but only until the index is rewound. That limit
// lets a new walk see what another program has written meanwhile.
TEST(RecordAccess, EachWalkReadsTheRecordsAnewAndAReadAheadStopsAtTheEnd) {
  Opened o;
  open(o, numbered_records(3) + std::string(100, 'x'), index_bytes({1, 2, 3}));
  o.records.rewind_index();
  ASSERT_TRUE(o.records.read_record(1, 1));
  ASSERT_TRUE(o.records.read_record(2, 1));  // reads ahead to the end of the file
  // Overwrites the start of record 3 on disk after its block was read ahead. The four bytes cover
  // all of the old "v3" and its line end, so no old text is left behind the new value.
  test::put_bytes(o.dir.file("d.db"), 3 * RECORD_BYTES, "new\n");
  ASSERT_TRUE(o.records.read_record(3, 1));
  EXPECT_EQ(o.records.field_value(0), "v3") << "read ahead with record 2";
  // Record 4 would start where the 100 stray bytes lie, and these are fewer than a block.
  EXPECT_FALSE(o.records.read_record(4, 1)) << "the end of the file holds no whole record";
  // Without dropping the blocks read ahead, the rewind would leave "v3" to be served again below.
  o.records.rewind_index();
  ASSERT_TRUE(o.records.read_record(3, 1));
  EXPECT_EQ(o.records.field_value(0), "new");
}

TEST(RecordAccess, SplitsARecordIntoTheCataloguesFields) {
  Opened o;
  open(o, header_block({"x", "y", "z"}) + record_block({"first"}) +
              record_block({"a", "b", "c", "extra", "more"}),
       "");
  // The second argument is the number of fields wanted, so "extra" and "more" are passed over.
  ASSERT_TRUE(o.records.read_record(2, 3));
  EXPECT_EQ(o.records.field_value(0), "a");
  EXPECT_EQ(o.records.field_value(1), "b");
  EXPECT_EQ(o.records.field_value(2), "c");
  // The shorter record is read after the longer one, so "b" and "c" would show up in fields 1 and
  // 2 if they were not cleared.
  ASSERT_TRUE(o.records.read_record(1, 3));
  EXPECT_EQ(o.records.field_value(0), "first");
  EXPECT_EQ(o.records.field_value(1), "");  // fewer values than fields: empty
  EXPECT_EQ(o.records.field_value(2), "");
}

TEST(RecordAccess, ANulByteEndsAValueEarly) {
  Opened o;
  // The length 5 is given because a string built from the literal alone would stop at the NUL. The
  // "cd" after it is dropped, yet the next value still starts after the line end.
  open(o, header_block({"x", "y"}) + record_block({std::string("ab\0cd", 5), "e"}), "");
  ASSERT_TRUE(o.records.read_record(1, 2));
  EXPECT_EQ(o.records.field_value(0), "ab");
  EXPECT_EQ(o.records.field_value(1), "e");
}

TEST(RecordAccess, FieldTextsCarryTheLengthOfTheirValues) {
  Opened o;
  open(o, header_block({"x", "y", "z"}) + record_block({"four", std::string("ab\0cd", 5)}) +
              record_block({"", "seven", "tail"}),
       "");
  ASSERT_TRUE(o.records.read_record(1, 3));
  EXPECT_EQ(o.records.field_value(0), "four");
  EXPECT_EQ(o.records.field_value(1), "ab");  // a NUL byte ends the value
  EXPECT_EQ(o.records.field_value(2), "");    // the record holds no value for it
  ASSERT_TRUE(o.records.read_record(2, 3));
  EXPECT_EQ(o.records.field_value(0), "");
  EXPECT_EQ(o.records.field_value(1), "seven");
  EXPECT_EQ(o.records.field_value(2), "tail");
  // The file holds two records, so this read fails, and it must also clear the "seven" and "tail"
  // left by record 2.
  EXPECT_FALSE(o.records.read_record(9, 3));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.records.field_value(i), "") << "after a failed read, field " << i;
}

TEST(RecordAccess, ShortOrMissingRecordsCannotBeRead) {
  Opened o;
  open(o, header_block({"x"}) + record_block({"a"}) + std::string(100, 'b'), "");
  EXPECT_TRUE(o.records.read_record(1, 1));
  EXPECT_FALSE(o.records.read_record(2, 1));  // incomplete last record
  // The number fits in 16 bits but lies far past the end of the file.
  EXPECT_FALSE(o.records.read_record(60000, 1));
  // Record 0 is the header block, which is whole but no record.
  EXPECT_FALSE(o.records.read_record(0, 1));
  EXPECT_EQ(o.records.field_value(0), "");
}

// Pads with NUL bytes to exactly one block, so that blocks joined together stay aligned to record
// numbers. Text longer than a block would be cut.
std::string block_of(const std::string& text) {
  std::string b = text;
  b.resize(RECORD_BYTES, '\0');
  return b;
}

// Each block with the values of its first five fields, split alone and read
// as a record of a database file.
TEST(SplitRecord, ValuesEndAtTheirLineEndsAndANulCutsThemShort) {
  const std::string long_value(RECORD_BYTES - 1, 'x');
  const struct {
    std::string block;
    std::array<std::string, 5> values;
  } cases[] = {
      {block_of("a\nb\nc\n"), {"a", "b", "c", "", ""}},
      {block_of("a\nb\nc\nd\ne\nf\n"), {"a", "b", "c", "d", "e"}},          // more values than fields
      {block_of("a\nb\n"), {"a", "b", "", "", ""}},                         // fewer: the rest are empty
      {block_of(std::string("a\0x\nb\0\0\n", 8)), {"a", "b", "", "", ""}},  // a NUL ends a value early
      {block_of("\n\n\n"), {"", "", "", "", ""}},
      {block_of(""), {"", "", "", "", ""}},
      {long_value + "\n", {long_value, "", "", "", ""}},                       // one long value
      {std::string(RECORD_BYTES, 'x'), {"", "", "", "", ""}},                  // no line end at all
      {block_of(std::string("a\n\0\0\0b\nc\n", 9)), {"a", "", "c", "", ""}},  // a line end after NUL bytes
  };
  std::string database = header_block({"one", "two", "three", "four", "five"});
  // The blocks follow the header in the order of the cases, so cases[n - 1] is record n.
  for (const auto& c : cases) database += c.block;
  TempDir dir;
  write_file(dir.file("db.db"), database);
  PosixFiles files;
  for (std::size_t count : {0u, 1u, 3u, 5u}) {
    RecordAccess program;
    // Reading records by number needs no index, so none is attached.
    program.attach(files.open_read(dir.file("db.db")).value_or(nullptr), nullptr);
    // The records are read in rising order, so those after the first can come from blocks read
    // ahead, and their splitting is compared too.
    for (std::size_t n = 1; n <= std::size(cases); ++n) {
      const auto& c = cases[n - 1];
      std::array<std::string_view, 5> split{};
      split_record(c.block, std::span(split.data(), count));
      ASSERT_TRUE(program.read_record(static_cast<std::uint16_t>(n), static_cast<int>(count)));
      for (std::size_t i = 0; i < 5; ++i) {
        const std::string expected = i < count ? c.values[i] : "";
        if (i < count) {
          EXPECT_EQ(split[i], expected) << "block " << n << " field " << i;
        }
        // Fields at or past the count are checked as well: with a count of 1, "a\nb\nc\n" gives
        // "a" and then four empty fields, although the block holds more values.
        EXPECT_EQ(program.field_value(static_cast<int>(i)), expected) << "record " << n << " field " << i;
      }
    }
  }
}

// An index file in memory whose reads give at most `piece` bytes, and fail
// once `fail_after` bytes have been given (when not negative).
class ChoppyIndex : public File {
 public:
  ChoppyIndex(std::string bytes, std::size_t piece, long fail_after = -1)
      : bytes_(std::move(bytes)), piece_(piece), fail_after_(fail_after) {}
  Result<std::size_t> read(void* buffer, std::size_t count) override {
    // The test is on the position, not on a running total, so a seek back before the failing point
    // makes reads work again. With 0 the very first read fails.
    if (fail_after_ >= 0 && static_cast<long>(at_) >= fail_after_) return Outcome::failed();
    // The position never exceeds the size, so the subtraction cannot wrap. At the end it gives 0,
    // which is how a read reports the end of the file.
    std::size_t n = std::min({count, piece_, bytes_.size() - at_});
    // Stops the read just before the failing point, so the next one fails exactly there: with 325,
    // a read of 4096 gives 325 bytes and the one after it fails.
    if (fail_after_ >= 0) n = std::min(n, static_cast<std::size_t>(fail_after_) - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  Outcome write(const void*, std::size_t) override { return Outcome::failed(); }
  Outcome seek(std::uint32_t position) override {
    // Keeps the position within the bytes, which the subtraction in read relies on.
    at_ = std::min<std::size_t>(position, bytes_.size());
    return {};
  }
  Outcome sync() override { return {}; }
  Outcome close() override { return {}; }
  std::optional<FileIdentity> identity() override { return std::nullopt; }

 private:
  std::string bytes_;
  std::size_t piece_;
  long fail_after_;
  std::size_t at_ = 0;
};

// Record numbers that differ from their positions and from each other.
std::vector<std::uint16_t> numbers_for(std::size_t count) {
  std::vector<std::uint16_t> numbers;
  // 7919 is odd, so the numbers do not repeat within 65536 entries. They begin 13, 7932, 15851.
  for (std::size_t i = 0; i < count; ++i) numbers.push_back(static_cast<std::uint16_t>((i * 7919 + 13) % 65536));
  return numbers;
}

// Walks the whole index: "position:record" per entry, then "end@position" or "broken@position".
std::vector<std::string> walk(RecordAccess& records) {
  std::vector<std::string> out;
  // Rewinding first makes the result independent of how far an earlier walk got.
  records.rewind_index();
  for (;;) {
    IndexEntry e = records.next_index_entry();
    if (e.kind == IndexEntry::Kind::end) {
      out.push_back("end@" + std::to_string(e.position));
      return out;
    }
    if (e.kind == IndexEntry::Kind::broken) {
      out.push_back("broken@" + std::to_string(e.position));
      return out;
    }
    out.push_back(std::to_string(e.position) + ":" + std::to_string(e.record_number));
  }
}

// The walk that an index of these entries followed by `tail` stray bytes must give.
std::vector<std::string> expected_walk(const std::vector<std::uint16_t>& numbers, std::size_t tail) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < numbers.size(); ++i) out.push_back(std::to_string(i + 1) + ":" + std::to_string(numbers[i]));
  // Both endings carry the position after the last whole entry: for 13 and 7932 with a stray byte
  // the walk is "1:13", "2:7932", "broken@3".
  out.push_back((tail == 0 ? "end@" : "broken@") + std::to_string(numbers.size() + 1));
  return out;
}

TEST(RecordAccess, WalksAnIndexOfManyBuffersEntryByEntry) {
  // Counts on both sides of a full buffer. When the entries fill it exactly, the end is only found
  // by asking for more bytes.
  const std::size_t counts[] = {INDEX_BUFFER_ENTRIES - 1, INDEX_BUFFER_ENTRIES, INDEX_BUFFER_ENTRIES + 1,
                                3 * INDEX_BUFFER_ENTRIES + 7};
  for (std::size_t count : counts) {
    // 31 is the longest tail that is not yet another entry.
    for (std::size_t tail : {0u, 1u, 31u}) {
      Opened o;
      std::vector<std::uint16_t> numbers = numbers_for(count);
      open(o, header_block({"a"}), index_bytes(numbers) + std::string(tail, 'k'));
      EXPECT_EQ(walk(o.records), expected_walk(numbers, tail)) << count << " entries and " << tail << " bytes";
      // A second report walks it again from the start.
      EXPECT_EQ(walk(o.records), expected_walk(numbers, tail)) << count << " entries, second walk";
    }
  }
}

TEST(RecordAccess, ShortReadsGiveTheSameWalk) {
  std::vector<std::uint16_t> numbers = numbers_for(INDEX_BUFFER_ENTRIES + 3);
  // Reads of 1 and 5 bytes split entries, 32 gives one at a time and 33 carries a byte over into
  // the next. Fewer bytes than asked for must not count as the end of the index.
  for (std::size_t piece : {1u, 5u, 32u, 33u, 4096u}) {
    for (std::size_t tail : {0u, 9u}) {
      RecordAccess records;
      records.attach(nullptr, std::make_unique<ChoppyIndex>(index_bytes(numbers) + std::string(tail, 'k'), piece));
      EXPECT_EQ(walk(records), expected_walk(numbers, tail)) << "reads of " << piece << " bytes, tail " << tail;
    }
  }
}

// A read that fails ends the walk with a broken entry, also where it falls
// between two entries: it is never taken for the end of the index.
TEST(RecordAccess, AFailingReadEndsTheWalkWithABrokenEntryWhereItFails) {
  std::vector<std::uint16_t> numbers = numbers_for(2 * INDEX_BUFFER_ENTRIES);
  const long buffer_bytes = 32 * static_cast<long>(INDEX_BUFFER_ENTRIES);
  const struct {
    long fail_after;
    // The whole entries that lie before the failing byte: 325 bytes hold ten entries of 32 and
    // five bytes of the eleventh, which are lost.
    std::size_t entries;
  } cases[] = {
      {0, 0},
      {32 * 10, 10},
      {32 * 10 + 5, 10},
      {buffer_bytes, INDEX_BUFFER_ENTRIES},
      {buffer_bytes + 31, INDEX_BUFFER_ENTRIES},
  };
  for (const auto& c : cases) {
    RecordAccess records;
    records.attach(nullptr, std::make_unique<ChoppyIndex>(index_bytes(numbers), 4096, c.fail_after));
    std::vector<std::uint16_t> readable(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(c.entries));
    // The tail of 1 stands for no real stray byte; it only makes the expected walk finish as
    // broken, at "broken@11" for ten readable entries.
    EXPECT_EQ(walk(records), expected_walk(readable, 1)) << "failing after " << c.fail_after << " bytes";
  }
}

TEST(RecordAccess, RewindingHalfwayStartsAgainAtPositionOne) {
  Opened o;
  std::vector<std::uint16_t> numbers = numbers_for(INDEX_BUFFER_ENTRIES + 40);
  open(o, header_block({"a"}), index_bytes(numbers));
  o.records.rewind_index();
  // Goes 20 entries into the second buffer with 20 more unread. A rewind that only went back to
  // the start of the current buffer would give the entry at INDEX_BUFFER_ENTRIES + 1.
  for (std::size_t i = 0; i < INDEX_BUFFER_ENTRIES + 20; ++i) o.records.next_index_entry();
  o.records.rewind_index();
  IndexEntry e = o.records.next_index_entry();
  ASSERT_EQ(e.kind, IndexEntry::Kind::entry);
  EXPECT_EQ(e.position, 1);
  EXPECT_EQ(e.record_number, numbers[0]);
}

TEST(RecordAccess, AfterABrokenEntryTheIndexHasEnded) {
  Opened o;
  open(o, header_block({"a"}), index_bytes({4, 5}) + "xyz");
  o.records.rewind_index();
  o.records.next_index_entry();
  o.records.next_index_entry();
  EXPECT_EQ(o.records.next_index_entry().kind, IndexEntry::Kind::broken);
  // The broken entry is reported once, at position 3, and the end then has that same position. A
  // caller that carries on after a broken entry therefore still comes to an end.
  IndexEntry after = o.records.next_index_entry();
  EXPECT_EQ(after.kind, IndexEntry::Kind::end);
  EXPECT_EQ(after.position, 3);
}

}  // namespace
}  // namespace mivo
