// A database made by mivo_mkdb, read back through the program's own catalogue and record access.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "db/open_database.h"
#include "mkdb/mkdb_command.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::TempDir;

struct ReadBack {
  std::vector<std::string> fields;
  std::vector<std::vector<std::string>> tagged_records;  // in index order
  int entries = 0;
};

// Opens the database as the program does and reads every tagged record.
ReadBack read_back(const std::string& base) {
  PosixFiles files;
  Catalogue catalogue;
  RecordAccess records;
  Outcome failure = open_database(files, base, catalogue, records);
  EXPECT_EQ(failure.message(), "");

  ReadBack out;
  for (int i = 0; i < catalogue.field_count(); ++i) out.fields.emplace_back(catalogue.field_name(i));
  records.rewind_index();
  for (IndexEntry e = records.next_index_entry(); e.kind == IndexEntry::Kind::entry; e = records.next_index_entry()) {
    ++out.entries;
    EXPECT_EQ(e.record_number, e.position);  // the index lists the records in file order
    if (!records.is_tagged(e.position)) continue;
    EXPECT_TRUE(records.read_record(e.record_number, catalogue.field_count()));
    std::vector<std::string>& values = out.tagged_records.emplace_back();
    for (int i = 0; i < catalogue.field_count(); ++i) values.emplace_back(records.field_value(i));
  }
  return out;
}

TEST(RoundTripTest, TheProgramReadsBackWhatTheCsvSays) {
  TempDir dir;
  test::write_file(dir.file("in.csv"),
                   "name,first name,street,balance\r\n"
                   "Berg,Anna,\"Long Road 4, flat 2\",100.50\r\n"
                   "\"O\"\"Neil\",,,-3\r\n"
                   "Lie,\"Per \"\"P\"\"\",Main Street 1,\r\n");
  const struct {
    std::vector<std::string> options;
    std::vector<std::vector<std::string>> tagged;
  } cases[] = {
      {{},
       {{"Berg", "Anna", "Long Road 4, flat 2", "100.50"},
        {"O\"Neil", "", "", "-3"},
        {"Lie", "Per \"P\"", "Main Street 1", ""}}},
      {{"--tag", "1,3"}, {{"Berg", "Anna", "Long Road 4, flat 2", "100.50"}, {"Lie", "Per \"P\"", "Main Street 1", ""}}},
      {{"--tag", "none"}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(dir.file("in.csv"));
    args.push_back(dir.file("db"));
    std::ostringstream out;
    std::ostringstream err;
    PosixFiles files;
    ASSERT_EQ(mkdb::run_mkdb(args, out, err, files, false), mkdb::EXIT_DONE) << err.str();
    ReadBack back = read_back(dir.file("db"));
    EXPECT_EQ(back.fields, (std::vector<std::string>{"name", "first name", "street", "balance"}));
    EXPECT_EQ(back.entries, 3);
    EXPECT_EQ(back.tagged_records, c.tagged) << testing::PrintToString(c.options);
  }
}

TEST(RoundTripTest, SixteenFieldsAndTheFullestHeader) {
  TempDir dir;
  // Sixteen names that fill the header up to the generation mark in its last
  // 24 bytes: 15 bytes, "db" and its LF, then 16 lines of a letter, the name
  // and an LF.
  std::string names;
  std::string values;
  std::vector<std::string> expected_names;
  std::vector<std::string> expected_values;
  for (int i = 0; i < 16; ++i) {
    std::string name = std::string(i == 15 ? 50 : 60, static_cast<char>('a' + i));
    names += (i ? "," : "") + name;
    values += (i ? "," : "") + std::to_string(i);
    expected_names.push_back(name);
    expected_values.push_back(std::to_string(i));
  }
  test::write_file(dir.file("in.csv"), names + "\n" + values + "\n");
  std::ostringstream out;
  std::ostringstream err;
  PosixFiles files;
  ASSERT_EQ(mkdb::run_mkdb({dir.file("in.csv"), dir.file("db")}, out, err, files, false), mkdb::EXIT_DONE) << err.str();
  ASSERT_EQ(test::read_file(dir.file("db.db"))[999], '\n');
  ReadBack back = read_back(dir.file("db"));
  EXPECT_EQ(back.fields, expected_names);
  EXPECT_EQ(back.tagged_records, std::vector<std::vector<std::string>>{expected_values});
}

TEST(RoundTripTest, AFileThatBeginsWithAByteOrderMarkNamesItsFirstFieldPlainly) {
  TempDir dir;
  test::write_file(dir.file("in.csv"), "\xEF\xBB\xBFname,city\r\nAnn,Oslo\r\n");
  std::ostringstream out;
  std::ostringstream err;
  PosixFiles files;
  ASSERT_EQ(mkdb::run_mkdb({dir.file("in.csv"), dir.file("db")}, out, err, files, false), mkdb::EXIT_DONE) << err.str();
  // The first field is named "name", so that a sheet's field "name" finds it.
  ReadBack back = read_back(dir.file("db"));
  EXPECT_EQ(back.fields, (std::vector<std::string>{"name", "city"}));
  EXPECT_EQ(back.tagged_records, (std::vector<std::vector<std::string>>{{"Ann", "Oslo"}}));
}

}  // namespace
}  // namespace mivo
