// Tests for opening and checking a database's three files, with no screen.
#include "db/open_database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
    Outcome failure = open_database(files, base, catalogue, records);
    EXPECT_EQ(failure.message(), c.message) << c.name;
    if (failure) {
      EXPECT_EQ(catalogue.field_count(), 2) << c.name;
      EXPECT_TRUE(records.is_tagged(1)) << c.name;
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

TEST(OpenDatabase, RefusesOnlyFilesWhoseMarksDisagreeAsACorruptDatabase) {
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
      {"tags of another import beside an unmarked header", {"", GEN1, GEN2}, false, "corrupt database"},
      // A file without a mark is another program's, and is believed.
      {"a tag file of 512 bytes written beside an import", {GEN1, GEN1, ""}, false, ""},
      {"a header rewritten elsewhere", {"", GEN1, GEN1}, false, ""},
      {"an import's header beside unmarked files", {GEN1, "", ""}, false, ""},
      {"an import's tags beside unmarked files", {"", "", GEN1}, false, ""},
      {"an import's index beside unmarked files", {"", GEN1, ""}, false, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string base = dir.file("shop");
    test::write_database(base, {.fields = {"name"}, .records = {{"Ada"}, {"Bo"}}});
    if (c.empty_index) write_file(base + ".x", "");
    if (!c.marks.header.empty()) test::put_bytes(base + ".db", 1000, c.marks.header);
    if (!c.marks.index.empty()) {
      for (std::size_t entry = 0; entry < 2; ++entry) test::put_bytes(base + ".x", entry * 32, c.marks.index);
    }
    if (!c.marks.tags.empty()) test::put_bytes(base + ".tg", 512, c.marks.tags);
    PosixFiles files;
    Catalogue catalogue;
    RecordAccess records;
    Outcome failure = open_database(files, base, catalogue, records);
    EXPECT_EQ(failure.message(), c.message) << c.what;
    if (failure && !c.empty_index) {
      // The first entry was read for its mark; the walk still starts at it.
      IndexEntry entry = records.next_index_entry();
      EXPECT_EQ(entry.position, 1) << c.what;
      EXPECT_EQ(entry.record_number, 1) << c.what;
    }
  }
}

// What reopen_if_changed did: nothing, opened the files again, or nothing
// changed because the fields are others or the new files cannot be opened.
enum class Reopening { unchanged, reopened, fields_changed, failed, other };
Reopening reopening_of(const Outcome& outcome) {
  if (outcome) {
    if (outcome.message().empty()) return Reopening::unchanged;
    return outcome.message() == DATABASE_REOPENED ? Reopening::reopened : Reopening::other;
  }
  if (outcome.failure() == Failure::refused) {
    return outcome.message() == DATABASE_FIELDS_CHANGED ? Reopening::fields_changed : Reopening::other;
  }
  return outcome.message().starts_with(DATABASE_UNREADABLE) ? Reopening::failed : Reopening::other;
}

// The first field of every tagged record, in index order.
std::vector<std::string> tagged_names(RecordAccess& records) {
  std::vector<std::string> names;
  records.rewind_index();
  for (IndexEntry e = records.next_index_entry(); e.kind == IndexEntry::Kind::entry; e = records.next_index_entry()) {
    if (records.is_tagged(e.position) && records.read_record(e.record_number, 1)) {
      names.emplace_back(records.field_value(0));
    }
  }
  return names;
}

TEST(OpenDatabase, OpensTheFilesAgainWhenAnotherProgramHasChangedThem) {
  TempDir dir;
  const std::string base = dir.file("shop");
  const test::DatabaseSpec shop{.fields = {"name", "city"}, .records = {{"Ada", "Oslo"}, {"Bo", "Rome"}}};
  test::write_database(base, shop);
  PosixFiles files;
  Catalogue catalogue;
  RecordAccess records;
  DatabaseSnapshot opened;
  ASSERT_EQ(open_database(files, base, catalogue, records, &opened).message(), "");
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::unchanged);

  // A new index and tag file renamed into place, as mivo_select does.
  write_file(dir.file("new.x"), test::index_bytes({2, 1}));
  write_file(dir.file("new.tg"), test::tag_bytes({1}));
  std::filesystem::rename(dir.file("new.x"), base + ".x");
  std::filesystem::rename(dir.file("new.tg"), base + ".tg");
  EXPECT_EQ(tagged_names(records), (std::vector<std::string>{"Ada", "Bo"})) << "what is open stays as it was";
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::reopened);
  EXPECT_EQ(tagged_names(records), (std::vector<std::string>{"Bo"}));
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::unchanged);

  // The tag file rewritten in place, by a user's script, to the same size.
  test::put_bytes(base + ".tg", 2, std::string(1, '\1'));
  struct timespec later[2] = {{0, UTIME_OMIT}, {opened.files[2]->modified_ns / 1000000000 + 5, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (base + ".tg").c_str(), later, 0), 0);
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::reopened);
  EXPECT_EQ(tagged_names(records), (std::vector<std::string>{"Bo", "Ada"}));

  // A new database renamed into place, as mivo_mkdb does; new fields: the
  // catalogue in use cannot change under the sheet.
  const auto import = [&](const test::DatabaseSpec& spec) {
    test::write_database(dir.file("new"), spec);
    for (const char* ending : {".db", ".x", ".tg"}) std::filesystem::rename(dir.file("new") + ending, base + ending);
  };
  import({.fields = {"name", "town"}, .records = {{"Cy", "Oslo"}}});
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::fields_changed);
  EXPECT_EQ(tagged_names(records), (std::vector<std::string>{"Bo", "Ada"}));
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::fields_changed);

  // A database that cannot be opened: nothing changes either.
  write_file(dir.file("short.db"), "short");
  std::filesystem::rename(dir.file("short.db"), base + ".db");
  Outcome broken = reopen_if_changed(files, base, catalogue, records, opened);
  EXPECT_EQ(reopening_of(broken), Reopening::failed);
  EXPECT_EQ(broken.message(), std::string(DATABASE_UNREADABLE) + "corrupt database");
  EXPECT_EQ(tagged_names(records), (std::vector<std::string>{"Bo", "Ada"}));

  // The same fields again, and new records: opened.
  import({.fields = {"name", "city"}, .records = {{"Di", "Oslo"}}});
  EXPECT_EQ(reopening_of(reopen_if_changed(files, base, catalogue, records, opened)), Reopening::reopened);
  EXPECT_EQ(tagged_names(records), (std::vector<std::string>{"Di"}));
}

}  // namespace
}  // namespace mivo
