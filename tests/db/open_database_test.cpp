// Tests for opening and checking a database's three files, with no screen.
#include "db/open_database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/fixtures.h"

namespace mivo {
namespace {

using test::TempDir;
using test::write_file;

// Opens small databases written to a scratch folder and compares the failure text from
// open_database, with an empty string standing for success. One table spoils a good database
// through a function pointer in each row; the other lays generation marks over chosen files. Each
// row gets its own folder, catalogue and record reader, so nothing carries over to the next. Where
// opening succeeds, the tests go on to use the catalogue and records, which shows that they are
// filled and ready without a further call.
struct Case {
  const char* name;
  void (*spoil)(const std::string& base);  // what is wrong with a good database
  const char* message;                     // "" for none
};

TEST(OpenDatabase, GivesTheFirstFailureInStartUpOrder) {
  // Rows with two files missing fix the order of the checks: without .db and .x the message is
  // about the database, without .x and .tg it is about the index. The sizes 1023 and 511 are one
  // byte short of a whole header and a whole tag table.
  const Case cases[] = {
      {"whole", [](const std::string&) {}, ""},
      {"no .db", [](const std::string& b) { std::remove((b + ".db").c_str()); }, "could not open database"},
      {"no .db and no .x", [](const std::string& b) { std::remove((b + ".db").c_str()); std::remove((b + ".x").c_str()); },
       "could not open database"},
      {"short header", [](const std::string& b) { write_file(b + ".db", std::string(1023, '0')); }, "corrupt database"},
      {"no line end", [](const std::string& b) { write_file(b + ".db", std::string(1024, 'x')); }, "corrupt database"},
      {"no .x", [](const std::string& b) { std::remove((b + ".x").c_str()); }, "missing index"},
      {"no .x and no .tg", [](const std::string& b) { std::remove((b + ".x").c_str()); std::remove((b + ".tg").c_str()); },
       "missing index"},
      {"no .tg", [](const std::string& b) { std::remove((b + ".tg").c_str()); }, "missing tag file"},
      {"511-byte .tg", [](const std::string& b) { write_file(b + ".tg", std::string(511, '\1')); }, "invalid tag file"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string base = dir.file("shop");
    test::write_database(base, {.fields = {"name", "city"}, .records = {{"Ada", "Oslo"}}, .tagged = {1}});
    c.spoil(base);
    PosixFiles files;
    Catalogue catalogue;
    RecordAccess records;
    std::optional<std::string_view> failure = open_database(files, base, catalogue, records);
    EXPECT_EQ(failure.value_or(""), c.message) << c.name;
    if (!failure) {
      EXPECT_EQ(catalogue.field_count(), 2) << c.name;
      EXPECT_TRUE(records.is_tagged(1)) << c.name;
      // Goes from the index entry to its record number and on to that record. Record numbers start
      // at 1 but field indexes at 0, so field 1 is the city.
      IndexEntry entry = records.next_index_entry();
      ASSERT_EQ(entry.kind, IndexEntry::Kind::entry) << c.name;
      ASSERT_TRUE(records.read_record(entry.record_number, 2)) << c.name;
      EXPECT_EQ(records.field_value(1), "Oslo") << c.name;
    }
  }
}

// Generation marks as one import writes them: the header's last 24 bytes,
// the first 24 bytes of every index entry, the 24 bytes after the tag table.
struct Marks {
  std::string header, index, tags;  // "" leaves that file unmarked
};
constexpr const char* GEN1 = "MIVO-GEN0000000000000001";
constexpr const char* GEN2 = "MIVO-GEN0000000000000002";

TEST(OpenDatabase, RefusesFilesOfTwoImportsAsACorruptDatabase) {
  // An index without a mark is accepted beside marked files whether it is empty or has entries;
  // empty_index tells the two apart. Header and tags must carry the same mark or both carry none.
  const struct {
    const char* what;
    Marks marks;
    bool empty_index;
    const char* message;
  } cases[] = {
      {"no marks, as from elsewhere", {"", "", ""}, false, ""},
      {"one import", {GEN1, GEN1, GEN1}, false, ""},
      {"one import, empty index", {GEN1, "", GEN1}, true, ""},
      {"an index made elsewhere", {GEN1, "", GEN1}, false, ""},
      {"new header over old tags", {GEN2, GEN1, GEN1}, false, "corrupt database"},
      {"new header and index over old tags", {GEN2, GEN2, GEN1}, false, "corrupt database"},
      {"new header, empty new index, old tags", {GEN2, "", GEN1}, true, "corrupt database"},
      {"old index under a new header and tags", {GEN2, GEN1, GEN2}, false, "corrupt database"},
      {"new header over unmarked files", {GEN1, "", ""}, false, "corrupt database"},
      {"new tags over unmarked files", {"", "", GEN1}, false, "corrupt database"},
      {"new index over unmarked files", {"", GEN1, ""}, false, "corrupt database"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string base = dir.file("shop");
    test::write_database(base, {.fields = {"name"}, .records = {{"Ada"}, {"Bo"}}});
    if (c.empty_index) write_file(base + ".x", "");
    if (!c.marks.header.empty()) test::put_bytes(base + ".db", 1000, c.marks.header);
    if (!c.marks.index.empty()) {
      // Two records give two index entries of 32 bytes, at offsets 0 and 32. The mark covers the
      // first 24 bytes of each and leaves the record number, checked below, intact.
      for (std::size_t entry = 0; entry < 2; ++entry) test::put_bytes(base + ".x", entry * 32, c.marks.index);
    }
    if (!c.marks.tags.empty()) test::put_bytes(base + ".tg", 512, c.marks.tags);
    PosixFiles files;
    Catalogue catalogue;
    RecordAccess records;
    std::optional<std::string_view> failure = open_database(files, base, catalogue, records);
    EXPECT_EQ(failure.value_or(""), c.message) << c.what;
    // An empty index has no first entry to look at, so its rows end with the check of the message.
    if (!failure && !c.empty_index) {
      // The first entry was read for its mark; the walk still starts at it.
      IndexEntry entry = records.next_index_entry();
      EXPECT_EQ(entry.position, 1) << c.what;
      EXPECT_EQ(entry.record_number, 1) << c.what;
    }
  }
}

}  // namespace
}  // namespace mivo
