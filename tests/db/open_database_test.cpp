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
    std::optional<std::string_view> failure = open_database(files, base, catalogue, records);
    EXPECT_EQ(failure.value_or(""), c.message) << c.name;
    if (!failure) {
      EXPECT_EQ(catalogue.field_count(), 2) << c.name;
      EXPECT_TRUE(records.is_tagged(1)) << c.name;
      IndexEntry entry = records.next_index_entry();
      ASSERT_EQ(entry.kind, IndexEntry::Kind::entry) << c.name;
      ASSERT_TRUE(records.read_record(entry.record_number, 2)) << c.name;
      EXPECT_EQ(records.field_value(1), "Oslo") << c.name;
    }
  }
}

}  // namespace
}  // namespace mivo
