// Tests for the tag file's extension: its bytes, and when a reader uses it.
#include "db/tag_extension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "db/database_image.h"
#include "db/open_database.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

constexpr const char* GEN1 = "MIVO-GEN0000000000000001";

// The index of `entries` entries naming the records from the last down to the first.
std::string reversed_index(int entries) {
  std::vector<std::uint16_t> numbers;
  for (int p = entries; p >= 1; --p) numbers.push_back(static_cast<std::uint16_t>(p));
  return test::index_bytes(numbers);
}

std::vector<bool> tagged_at(const std::vector<int>& positions) {
  std::vector<bool> tagged;
  for (int p : positions) {
    if (tagged.size() <= static_cast<std::size_t>(p)) tagged.resize(static_cast<std::size_t>(p) + 1);
    tagged[static_cast<std::size_t>(p)] = true;
  }
  return tagged;
}

TEST(TagExtension, TheCheckIsFnv1aOfSixtyFourBits) {
  // The fixture's twin against the algorithm's published values, and the
  // package's check against the twin.
  EXPECT_EQ(test::fnv1a_64(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(test::fnv1a_64("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(test::fnv1a_64("foobar"), 0x85944171f73967e8ull);
  TagCheck check;
  check.add_bytes("foo");
  check.add_bytes("bar");
  EXPECT_EQ(check.value(), test::fnv1a_64("foobar"));
  // Of index entries, only the record numbers count.
  TagCheck numbers;
  numbers.add_entries(test::index_bytes({0x0102, 0x0304}));
  EXPECT_EQ(numbers.value(), test::fnv1a_64("\x02\x01\x04\x03"));
}

TEST(TagExtension, TheTagFileByteForByte) {
  const std::string index = reversed_index(600);
  const std::string table_and_mark = test::tag_bytes({1, 511}) + GEN1;

  // Tags beyond the table: the extension after the mark.
  const std::string extended = tag_file(tagged_at({1, 511, 512, 513, 600}), GEN1, index);
  EXPECT_EQ(extended, test::extended_tag_bytes({1, 511, 512, 513, 600}, index, GEN1));
  ASSERT_EQ(extended.size(), 536u + 8 + 4 + 8 + 89);
  EXPECT_EQ(extended.substr(0, 536), table_and_mark);
  EXPECT_EQ(extended.substr(536, 12), std::string("MIVO-TGX\x58\x02\0\0", 12));  // 600 entries
  EXPECT_EQ(extended.substr(556), std::string("\1\1", 2) + std::string(86, '\0') + "\1");

  const struct {
    const char* what;
    std::vector<int> tagged;
    std::string after_table;
    std::string expected;
  } cases[] = {
      // Nothing beyond the table: the file is what it always was.
      {"tags within the table", {1, 511}, GEN1, table_and_mark},
      {"within the table, no mark", {1, 511}, "", test::tag_bytes({1, 511})},
      {"within the table, what stood after an old one's", {1}, "tail", test::tag_bytes({1}) + "tail"},
      // Tags beyond the index are not there to write.
      {"beyond the index only", {1, 601, 700}, GEN1, test::tag_bytes({1}) + GEN1},
      // Before an extension, the mark's place is filled up.
      {"beyond the table, after a short tail", {600}, "tail", test::extended_tag_bytes({600}, index, "tail")},
      {"beyond the table, no mark", {512}, "", test::extended_tag_bytes({512}, index)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tag_file(tagged_at(c.tagged), c.after_table, index), c.expected) << c.what;
  }
  // An index of no more entries than the table has positions needs none.
  EXPECT_EQ(tag_file(tagged_at({1, 600}), GEN1, reversed_index(511)), test::tag_bytes({1}) + GEN1);
}

// The positions a reader takes as tagged among those worth looking at.
std::set<int> tagged_of(const RecordAccess& records) {
  std::set<int> tagged;
  for (int p : {1, 2, 3, 5, 510, 511, 512, 513, 599, 600, 601}) {
    if (records.is_tagged(p)) tagged.insert(p);
  }
  return tagged;
}

// A database of 600 records as an import writes it (marks in the header and
// every index entry, which the index lists in reverse), and a tag file with
// the extension, positions 2, 511, 512 and 600 tagged.
struct Films {
  Films() {
    test::DatabaseSpec spec{.fields = {"n"}};
    for (int r = 1; r <= 600; ++r) spec.records.push_back({std::to_string(r)});
    test::write_database(base, spec);
    test::put_bytes(base + ".db", 1000, GEN1);
    std::string index = reversed_index(600);
    for (std::size_t e = 0; e < 600; ++e) index.replace(e * 32, 24, GEN1);
    write_file(base + ".x", index);
    write_file(base + ".tg", test::extended_tag_bytes({2, 511, 512, 600}, index, GEN1));
  }
  TempDir dir;
  std::string base = dir.file("films");
};

TEST(TagExtension, UsedOnlyWhileTheTableAndTheIndexAreTheOnesItWasWrittenWith) {
  using Spoil = void (*)(const std::string& base);
  const std::set<int> written{2, 511, 512, 600};
  const std::set<int> table{2, 511};
  const struct {
    const char* what;
    Spoil spoil;
    TagExtension state;
    std::set<int> tagged;
  } cases[] = {
      {"as written", [](const std::string&) {}, TagExtension::used, written},
      // Files from elsewhere mean what they always meant.
      {"a 512-byte table from another program",
       [](const std::string& b) {
         write_file(b + ".tg", test::tag_bytes({1, 3, 511}));
       },
       TagExtension::none,
       {1, 3, 511}},
      {"the released importer's tag file: the table and the mark",
       [](const std::string& b) {
         write_file(b + ".tg", test::tag_bytes({1, 5}) + GEN1);
       },
       TagExtension::none,
       {1, 5}},
      {"bytes after the mark's place that are no extension",
       [](const std::string& b) { write_file(b + ".tg", test::tag_bytes({1}) + GEN1 + std::string(100, '\1')); },
       TagExtension::none,
       {1}},
      // The table changed since: the extension is ignored, the table tags.
      {"a tag of the table set in place",
       [](const std::string& b) { test::put_bytes(b + ".tg", 3, "\1"); },
       TagExtension::ignored,
       {2, 3, 511}},
      {"a new table, the rest copied unread as an older mivo_select does",
       [](const std::string& b) { write_file(b + ".tg", test::tag_bytes({5}) + read_file(b + ".tg").substr(512)); },
       TagExtension::ignored,
       {5}},
      // The index changed since.
      {"two index entries swapped",
       [](const std::string& b) {
         std::string x = read_file(b + ".x");
         write_file(b + ".x", x.substr(32, 32) + x.substr(0, 32) + x.substr(64));
       },
       TagExtension::ignored, table},
      {"an index entry added",
       [](const std::string& b) { write_file(b + ".x", read_file(b + ".x") + test::index_bytes({1})); },
       TagExtension::ignored, table},
      {"the last index entry removed",
       [](const std::string& b) { write_file(b + ".x", read_file(b + ".x").substr(0, 599 * 32)); },
       TagExtension::ignored, table},
      {"an index that ends inside an entry",
       [](const std::string& b) { write_file(b + ".x", read_file(b + ".x") + "kk"); }, TagExtension::ignored, table},
      // What the tags mean is the record each position names, not the rest of an entry.
      {"index keys rewritten, the records in the same order",
       [](const std::string& b) { test::put_bytes(b + ".x", 32 * 7 + 24, "keykey"); }, TagExtension::used, written},
      // The extension itself damaged.
      {"a tag of the extension changed", [](const std::string& b) { test::put_bytes(b + ".tg", 556 + 1, "\1"); },
       TagExtension::ignored, table},
      {"the extension cut short",
       [](const std::string& b) { write_file(b + ".tg", read_file(b + ".tg").substr(0, 556 + 88)); },
       TagExtension::ignored, table},
      {"only the signature", [](const std::string& b) { write_file(b + ".tg", read_file(b + ".tg").substr(0, 544)); },
       TagExtension::ignored, table},
      {"more entries than a database numbers",
       [](const std::string& b) { test::put_bytes(b + ".tg", 544, std::string("\0\0\1\0", 4)); }, TagExtension::ignored,
       table},
      {"bytes after the extension", [](const std::string& b) { write_file(b + ".tg", read_file(b + ".tg") + "more"); },
       TagExtension::used, written},
  };
  for (const auto& c : cases) {
    Films films;
    c.spoil(films.base);
    PosixFiles files;
    Catalogue catalogue;
    RecordAccess records;
    ASSERT_EQ(open_database(files, films.base, catalogue, records).message(), "") << c.what;
    EXPECT_EQ(records.tag_extension(), c.state) << c.what;
    EXPECT_EQ(tagged_of(records), c.tagged) << c.what;
    // The index was read through for the check; the walk still starts at its first entry.
    const std::string x = read_file(films.base + ".x");
    IndexEntry first = records.next_index_entry();
    EXPECT_EQ(first.position, 1) << c.what;
    EXPECT_EQ(first.record_number, static_cast<unsigned char>(x[30]) | static_cast<unsigned char>(x[31]) << 8)
        << c.what;
  }
}

TEST(TagExtension, TheDatabaseOpenedAgainTakesItsOwnExtension) {
  Films films;
  PosixFiles files;
  Catalogue catalogue;
  RecordAccess records;
  DatabaseSnapshot opened;
  ASSERT_EQ(open_database(files, films.base, catalogue, records, &opened).message(), "");
  ASSERT_EQ(records.tag_extension(), TagExtension::used);
  // Another program sorts the index again.
  std::string x = read_file(films.base + ".x");
  write_file(films.base + ".x", x.substr(32) + x.substr(0, 32));
  const Outcome reopened = reopen_if_changed(files, films.base, catalogue, records, opened);
  ASSERT_TRUE(reopened);
  ASSERT_EQ(reopened.message(), DATABASE_REOPENED);
  EXPECT_EQ(records.tag_extension(), TagExtension::ignored);
  EXPECT_EQ(tagged_of(records), (std::set<int>{2, 511}));
}

}  // namespace
}  // namespace mivo
