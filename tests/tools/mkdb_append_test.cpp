// Tests for mivo_mkdb --append through its command line: the records added
// after the old ones as a new generation of all three files, the old index
// and tags kept, the tags of the records added, and every refusal word for
// word with the database as it was.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "select/select_command.h"
#include "support/fixtures.h"
#include "tools/mkdb_runs.h"

namespace mivo::mkdb {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;
using test_runs::entry;
using test_runs::header;
using test_runs::Outcome;
using test_runs::padded;
using test_runs::run;
using test_runs::tags;

// Three records, so those added begin at number 4. Without --tag the import tags all of its
// records.
const std::string OLD_CSV = "name,city\nAnn,Oslo\nBo,Rome\nCy,Lima\n";

// Makes dir/db from the CSV text with these options.
void make(const TempDir& dir, const std::string& csv, const std::vector<std::string>& options = {}) {
  write_file(dir.file("old.csv"), csv);
  std::vector<std::string> args = options;
  args.push_back(dir.file("old.csv"));
  args.push_back(dir.file("db"));
  Outcome r = run(args);
  // A fatal assertion in a helper ends only the helper. The test that called make goes on, and its
  // later checks then fail too.
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
}

// Runs --append with these options on the CSV texts, written as new.csv,
// new2.csv and so on.
Outcome append(const TempDir& dir, const std::vector<std::string>& csv, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"--append"};
  args.insert(args.end(), options.begin(), options.end());
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const std::string name = dir.file("new" + (i == 0 ? "" : std::to_string(i + 1)) + ".csv");
    write_file(name, csv[i]);
    args.push_back(name);
  }
  // The database comes last on the command line, after every CSV file.
  args.push_back(dir.file("db"));
  return run(args);
}

// mivo_select on dir/db with these words.
Outcome select(const TempDir& dir, std::vector<std::string> args) {
  PosixFiles files;
  std::ostringstream out;
  std::ostringstream err;
  args.push_back(dir.file("db"));
  // The function has the same name as the namespace. Before "::" the lookup passes over functions,
  // so the namespace is still found here.
  int status = select::run_select(args, out, err, files, false);
  return {status, out.str(), err.str()};
}

using Files3 = std::array<std::string, 3>;
// The whole bytes are kept, generation marks included, so even a rewrite of the same records under
// a new mark would show as a difference.
Files3 files_of(const TempDir& dir) {
  return {read_file(dir.file("db.db")), read_file(dir.file("db.x")), read_file(dir.file("db.tg"))};
}

// The import writes generation 1 and the append generation 2, although mivo_select changes the
// index and tags in between: the selection does not count as a generation.
TEST(MkdbAppendTest, AddsTheRecordsAfterTheOldOnesAsANewGenerationKeepingTheIndexAndTags) {
  TempDir dir;
  make(dir, OLD_CSV);
  // Another order, and one record tagged.
  ASSERT_EQ(select(dir, {"--sort", "name:desc", "--limit", "1"}).status, select::EXIT_DONE);
  // The columns in another order, in two files; --cut for a value too long.
  Outcome r = append(dir, {"city,name\nKyiv,Dan\nBern,Eve\n", "name,city\nFay," + std::string(1030, 'x') + "\n"},
                     {"--cut"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") +
                       ".db, .x, .tg: 2 fields, 6 records, 3 of them added from 2 files, 1 tagged, 1 value cut\n");
  // Values are stored in the order of the database's fields, so "Kyiv,Dan" becomes Dan, then Kyiv.
  // Fay's record has 1024 bytes, of which "Fay" and its newline take 4 and the last newline 1;
  // that leaves 1019 of the 1030 x's.
  EXPECT_EQ(read_file(dir.file("db.db")), header("MIVO  020000000db\nCname\nCcity\n", 2) + padded("Ann\nOslo\n") +
                                              padded("Bo\nRome\n") + padded("Cy\nLima\n") + padded("Dan\nKyiv\n") +
                                              padded("Eve\nBern\n") + padded("Fay\n" + std::string(1019, 'x') + "\n"));
  // Sorting by name downwards put the records in the order 3, 2, 1, and the added ones follow as
  // 4, 5, 6. The old entries are written again too, because each entry carries the mark of the new
  // generation.
  EXPECT_EQ(read_file(dir.file("db.x")),
            entry(3, 2) + entry(2, 2) + entry(1, 2) + entry(4, 2) + entry(5, 2) + entry(6, 2));
  // A tag belongs to a position in the index, not to a record number: position 1 is record 3, Cy.
  EXPECT_EQ(read_file(dir.file("db.tg")), tags({1}, 2));
  // Every tool reads it: the old order, then the records added.
  Outcome printed = select(dir, {"--print"});
  EXPECT_EQ(printed.err, "");
  EXPECT_EQ(printed.out, "name,city\nCy,Lima\nBo,Rome\nAnn,Oslo\nDan,Kyiv\nEve,Bern\nFay," + std::string(1019, 'x') + "\n");
}

TEST(MkdbAppendTest, TheRecordsAddedAreUntaggedUnlessTagCountsThemFromOne) {
  const struct {
    std::vector<std::string> options;
    std::vector<int> tagged;
    std::string summary_tags;
  } cases[] = {
      {{}, {1}, "1 tagged"},
      {{"--tag", "none"}, {1}, "1 tagged"},
      {{"--tag", "all"}, {1, 4, 5}, "3 tagged"},
      {{"--tag", "2"}, {1, 5}, "2 tagged"},
      {{"--tag=1-2"}, {1, 4, 5}, "3 tagged"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Only old position 1 is tagged, so each case shows whether the append keeps that tag and what
    // it adds. "--tag 2" means the second added record, which is position 3 + 2 = 5.
    make(dir, OLD_CSV, {"--tag", "1"});
    Outcome r = append(dir, {"name,city\nDan,Kyiv\nEve,Bern\n"}, c.options);
    ASSERT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_EQ(read_file(dir.file("db.tg")), tags(c.tagged, 2)) << testing::PrintToString(c.options);
    EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 5 records, 2 of them added, " +
                         c.summary_tags + "\n");
  }
  // A tag table another program wrote, with tags past the index: the old
  // positions keep their bytes, the new ones are not tagged by them.
  TempDir dir;
  make(dir, OLD_CSV);
  std::string table(512, '\1');
  table[2] = '\x7F';
  // This replaces the whole tag file with a bare table of 512 bytes, so it has no generation mark
  // any more; the append still accepts it and writes one.
  write_file(dir.file("db.tg"), table);
  Outcome r = append(dir, {"name,city\nDan,Kyiv\n"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  // Byte p of the table belongs to position p, and byte 0 to no position. Bytes 1 to 3 stay as
  // they were, and \x7F counts as a tag like \1 does, which makes 3 tagged. Byte 4 held \1 before
  // there was a fourth record, and becomes 0 so that Dan is untagged.
  EXPECT_EQ(read_file(dir.file("db.tg")), std::string("\1\1\x7F\1", 4) + std::string(508, '\0') + test_runs::gen(2));
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 4 records, 1 of them added, 3 tagged\n");
}

TEST(MkdbAppendTest, TagsPastTheTableGoInTheExtensionWrittenForTheNewIndex) {
  std::string csv = "n\n";
  // The table has bytes for positions up to 511. After 510 records the added ones take 511, 512
  // and 513, so "--tag 2" lands on 512, the first position the table cannot hold.
  for (int i = 0; i < 510; ++i) csv += "v\n";
  const std::string added = "n\na\nb\nc\n";
  TempDir dir;
  make(dir, csv, {"--tag", "none"});
  Outcome r = append(dir, {added}, {"--tag", "2"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  // The expected extension is built from the index file as it stands after the append, since the
  // extension is tied to the very index it was written for.
  EXPECT_EQ(read_file(dir.file("db.tg")),
            test::extended_tag_bytes({512}, read_file(dir.file("db.x")), test_runs::gen(2)));
  // The old extension's tag is kept, the new positions' are added.
  r = append(dir, {added}, {"--tag", "all"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 1 field, 516 records, 3 of them added, 4 tagged\n");
  // The 513 records grow to 516. Position 512 comes from the old extension and 514 to 516 from
  // "--tag all", which gives the 4 tagged in the summary.
  EXPECT_EQ(read_file(dir.file("db.tg")),
            test::extended_tag_bytes({512, 514, 515, 516}, read_file(dir.file("db.x")), test_runs::gen(3)));
  // Another program rewrites the table in place: the extension no longer
  // belongs to it, so its tags are not carried over.
  std::string tag_file = read_file(dir.file("db.tg"));
  // Only the byte of position 1 changes; the extension and the mark stay in the file. That one
  // difference in the table is enough for the extension to be ignored.
  tag_file[1] = '\1';
  write_file(dir.file("db.tg"), tag_file);
  r = append(dir, {"n\nd\n"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 1 field, 517 records, 1 of them added, 1 tagged\n");
  // The four tags of the extension are gone and position 1 is the only one left. With no tag past
  // the table, the file is again a table and its mark, now of generation 4.
  EXPECT_EQ(read_file(dir.file("db.tg")), tags({1}, 4));
}

TEST(MkdbAppendTest, RefusalsLeaveTheDatabaseAsItWas) {
  struct Case {
    std::string what;
    // nullptr gives an empty function, which the loop tests for before calling it.
    std::function<void(const TempDir&)> before;  // after the import of OLD_CSV
    std::vector<std::string> csv;
    std::vector<std::string> options;
    int status;
    std::string message;  // after "mivo_mkdb: "; % stands for the folder
  };
  const std::vector<std::string> dan = {"name,city\nDan,Kyiv\n"};
  // The damage is measured from three records. The database file is 4 blocks of 1024, so one byte
  // less ends inside record 3. The index is 3 * 32 = 96 bytes, so five bytes put there begin an
  // entry 4. The mark in the tag file follows the 512 bytes of the table, and generation 7 there
  // disagrees with the other two files.
  const std::vector<Case> cases = {
      {"a database made elsewhere",
       [](const TempDir& d) { test::write_database(d.file("db"), {.fields = {"name", "city"}, .records = {{"A", "B"}}}); },
       dan, {}, EXIT_REFUSED,
       "%db.db was made by another program: its header carries no generation mark, and records are added only to a "
       "database that mivo_mkdb made"},
      {"a field missing", nullptr, {"name\nDan\n"}, {}, EXIT_REFUSED,
       "%new.csv:1: the first row does not name the fields of %db.db (\"name\", \"city\"): \"city\" is missing"},
      {"another field", nullptr, {"name,town\nDan,Kyiv\n"}, {}, EXIT_REFUSED,
       "%new.csv:1: the first row does not name the fields of %db.db (\"name\", \"city\"): \"town\" is not one of them"},
      {"--fields that differ", nullptr, {"name,city,town\nDan,Kyiv,x\n"}, {"--fields", "name,town=city,city=place"},
       EXIT_REFUSED,
       "%new.csv:1: --fields does not name the fields of %db.db (\"name\", \"city\"): \"place\" is not one of them"},
      {"a record past the ones added", nullptr, dan, {"--tag", "2"}, EXIT_USAGE,
       "--tag 2: cannot tag record 2 of those added: 1 is added"},
      {"a record 0", nullptr, dan, {"--tag", "0"}, EXIT_USAGE, "--tag 0: the records added count from 1"},
      {"a database file that ends inside a record",
       [](const TempDir& d) { std::filesystem::resize_file(d.file("db.db"), 4 * 1024 - 1); }, dan, {}, EXIT_REFUSED,
       "%db.db ends inside record 3, so no record can be added after it"},
      {"an index that ends inside an entry", [](const TempDir& d) { test::put_bytes(d.file("db.x"), 96, "12345"); },
       dan, {}, EXIT_REFUSED, "%db.x ends inside entry 4"},
      {"files of two imports",
       [](const TempDir& d) { test::put_bytes(d.file("db.tg"), 512, test_runs::gen(7)); }, dan, {}, EXIT_REFUSED,
       "%db.db: corrupt database"},
      {"a CSV file at fault", nullptr, {"name,city\nDan\n"}, {}, EXIT_REFUSED,
       "%new.csv:2: record 1 has 1 field where the first row names 2; --pad fills short rows with empty values"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    make(dir, OLD_CSV);
    if (c.before) c.before(dir);
    // Taken after the damage is done, so a refusal must leave even a broken database exactly as it
    // found it, with no repair.
    const Files3 old = files_of(dir);
    Outcome r = append(dir, c.csv, c.options);
    std::string message = "mivo_mkdb: " + c.message + "\n";
    // dir.file("") is the folder with its slash, so "%db.db" becomes a full path. A message can
    // hold more than one %, hence the loop.
    for (std::size_t at = message.find('%'); at != std::string::npos; at = message.find('%', at + 1)) {
      message.replace(at, 1, dir.file(""));
    }
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, message) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_TRUE(files_of(dir) == old) << c.what;
    // The lock file stays after a writer has finished and is expected here; any temporary file
    // would be an extra name.
    EXPECT_EQ(test_runs::beside_the_csv_files(dir), (std::vector<std::string>{"db.db", "db.lock", "db.tg", "db.x"}))
        << c.what;
  }
  // Beside no database nothing is made, not even a lock file.
  TempDir dir;
  Outcome r = append(dir, dan);
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("db.db") + ": could not open database: No such file or directory\n");
  EXPECT_EQ(test_runs::beside_the_csv_files(dir), std::vector<std::string>{});
}

TEST(MkdbAppendTest, TheRecordLimitCountsTheOldRecords) {
  std::string csv = "n\n";
  // Two short of the limit of 65535, so two more records fit and a third does not.
  for (int i = 0; i < 65533; ++i) csv += "v\n";
  TempDir dir;
  make(dir, csv);
  const std::string old_index = read_file(dir.file("db.x"));
  Outcome r = append(dir, {"n\na\nb\n", "n\nc\n"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("new2.csv") +
                       ":2: record 65536 of the database: a database holds at most 65535 records, and " +
                       dir.file("db") + ".db holds 65533 already\n");
  EXPECT_TRUE(read_file(dir.file("db.x")) == old_index);
  // This writes new.csv again and names only that file; new2.csv is still in the folder but takes
  // no part.
  r = append(dir, {"n\na\nb\n"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out,
            "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 1 field, 65535 records, 2 of them added, 65533 tagged\n");
  // Entry 65535 starts at byte 65534 * 32. The substring runs to the end of the file, so this also
  // shows that nothing follows the last entry.
  EXPECT_EQ(read_file(dir.file("db.x")).substr(65534 * 32), entry(65535, 2));
}

}  // namespace
}  // namespace mivo::mkdb
