// Tests for mivo_mkdb as a whole: the bytes it writes, what it refuses, and
// that a refused run leaves nothing behind.
#include "mkdb/mkdb_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace mivo::mkdb {
namespace {

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

// A block of 1024 bytes: the text, then NUL bytes.
std::string padded(const std::string& text) {
  std::string block = text;
  block.resize(1024, '\0');
  return block;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the command with the CSV text in dir/in.csv and the database dir/db.
Outcome mkdb(const TempDir& dir, const std::string& csv, const std::vector<std::string>& options = {}) {
  write_file(dir.file("in.csv"), csv);
  std::vector<std::string> args = options;
  args.push_back(dir.file("in.csv"));
  args.push_back(dir.file("db"));
  std::ostringstream out;
  std::ostringstream err;
  int status = run_mkdb(args, out, err);
  return {status, out.str(), err.str()};
}

// The names in the folder besides the CSV file.
std::vector<std::string> left_behind(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name != "in.csv") names.push_back(name);
  }
  return names;
}

TEST(MkdbCommandTest, WritesTheThreeFilesByteForByte) {
  TempDir dir;
  Outcome r = mkdb(dir, "name,city\r\nAnn,\"Oslo, West\"\r\n\"Bo \"\"B\"\"\",\r\n");
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 2 records, 2 tagged\n");
  EXPECT_EQ(read_file(dir.file("db.db")), padded("MIVO  020000000db\nCname\nCcity\n") +
                                              padded("Ann\nOslo, West\n") + padded("Bo \"B\"\n\n"));
  EXPECT_EQ(read_file(dir.file("db.x")), std::string(30, '\0') + std::string("\x01\x00", 2) +
                                             std::string(30, '\0') + std::string("\x02\x00", 2));
  EXPECT_EQ(read_file(dir.file("db.tg")), std::string("\0\1\1", 3) + std::string(509, '\0'));
}

TEST(MkdbCommandTest, NoRecordsMakesAnEmptyIndex) {
  TempDir dir;
  Outcome r = mkdb(dir, "only\n");
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(read_file(dir.file("db.db")), padded("MIVO  010000000db\nConly\n"));
  EXPECT_EQ(read_file(dir.file("db.x")), "");
  EXPECT_EQ(read_file(dir.file("db.tg")), std::string(512, '\0'));
}

TEST(MkdbCommandTest, RecordNumbersAboveTwoHundredAndFiftyFiveUseBothBytes) {
  TempDir dir;
  std::string csv = "n\n";
  for (int i = 1; i <= 300; ++i) csv += std::to_string(i) + "\n";
  ASSERT_EQ(mkdb(dir, csv).status, EXIT_DONE);
  std::string index = read_file(dir.file("db.x"));
  ASSERT_EQ(index.size(), 300u * 32);
  EXPECT_EQ(index.substr(299 * 32), std::string(30, '\0') + std::string("\x2C\x01", 2));  // 300 = 0x012C
  EXPECT_EQ(read_file(dir.file("db.db")).substr(300 * 1024), padded("300\n"));
}

TEST(MkdbCommandTest, TagForms) {
  struct Case {
    std::vector<std::string> options;
    std::vector<int> tagged;
  };
  const std::vector<Case> cases = {
      {{}, {1, 2, 3, 4, 5}},
      {{"--tag", "all"}, {1, 2, 3, 4, 5}},
      {{"--tag", "none"}, {}},
      {{"--tag", "2,4-5"}, {2, 4, 5}},
      {{"--tag=3"}, {3}},
      {{"--tag", "1", "--tag", "5"}, {5}},  // the last one counts
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, "n\na\nb\nc\nd\ne\n", c.options);
    ASSERT_EQ(r.status, EXIT_DONE) << testing::PrintToString(c.options) << r.err;
    EXPECT_EQ(read_file(dir.file("db.tg")), test::tag_bytes(c.tagged)) << testing::PrintToString(c.options);
    EXPECT_NE(r.out.find(", " + std::to_string(c.tagged.size()) + " tagged\n"), std::string::npos) << r.out;
  }
}

TEST(MkdbCommandTest, AllTagsTheFirst511AndSaysSo) {
  TempDir dir;
  std::string csv = "n\n";
  for (int i = 1; i <= 520; ++i) csv += "v\n";
  Outcome r = mkdb(dir, csv);
  ASSERT_EQ(r.status, EXIT_DONE);
  EXPECT_EQ(r.err, "mivo_mkdb: only the first 511 of 520 records are tagged: the tag file holds 511 positions\n");
  EXPECT_EQ(read_file(dir.file("db.tg")), std::string(1, '\0') + std::string(511, '\1'));
}

TEST(MkdbCommandTest, RefusalsLeaveNoFiles) {
  std::string seventeen = "f1";
  for (int i = 2; i <= 17; ++i) seventeen += ",f" + std::to_string(i);
  std::string too_many_records = "n\n";
  for (int i = 0; i < 65536; ++i) too_many_records += "\n";
  struct Case {
    std::string what;
    std::string csv;
    std::vector<std::string> options;
    int status;
    std::string message;  // after "mivo_mkdb: " and the CSV file's name
  };
  const std::vector<Case> cases = {
      {"empty file", "", {}, EXIT_REFUSED, ": the file is empty; its first row must name the fields"},
      {"17 fields", seventeen + "\n", {}, EXIT_REFUSED,
       ":1: the first row names 17 fields; a database holds at most 16"},
      {"empty name", "a,,c\n1,2,3\n", {}, EXIT_REFUSED, ":1: field 2 has no name in the first row"},
      {"empty header line", "\n1\n", {}, EXIT_REFUSED, ":1: field 1 has no name in the first row"},
      {"name with LF", "a,\"b\nc\"\n", {}, EXIT_REFUSED, ":1: the name of field 2 holds a line break"},
      {"name with CR", "a\rb\n", {}, EXIT_REFUSED, ":1: the name of field 1 holds a line break"},
      {"name with NUL", std::string("a\0b\n", 4), {}, EXIT_REFUSED, ":1: the name of field 1 holds a NUL byte"},
      {"same name twice", "a,b,a\n", {}, EXIT_REFUSED, ":1: fields 1 and 3 have the same name \"a\""},
      {"header too long", std::string(500, 'x') + "," + std::string(503, 'y') + "\n", {}, EXIT_REFUSED,
       ":1: the title and the field names need 1025 bytes in the header, which holds 1024"},
      {"65536 records", too_many_records, {}, EXIT_REFUSED, ": 65536 records; a database holds at most 65535"},
      {"value with LF", "a,b\n1,2\n3,\"x\ny\"\n", {}, EXIT_REFUSED,
       ":3: record 2, field \"b\": the value holds a line break"},
      {"value with CR", "a,b\n1,2\r\n3,x\ry\r\n", {}, EXIT_REFUSED,
       ":3: record 2, field \"b\": the value holds a line break"},
      {"value with NUL", std::string("a\n\0\n", 4), {}, EXIT_REFUSED,
       ":2: record 1, field \"a\": the value holds a NUL byte"},
      {"record too long", "a,b\n" + std::string(1000, 'v') + "," + std::string(23, 'w') + "\n", {}, EXIT_REFUSED,
       ":2: record 1 needs 1025 bytes (each value and its line end); a record holds 1024"},
      {"short row", "a,b\n1,2\n3\n", {}, EXIT_REFUSED, ":3: record 2 has 1 fields where the first row names 2"},
      {"long row", "a,b\n1,2,3\n", {}, EXIT_REFUSED, ":2: record 1 has 3 fields where the first row names 2"},
      {"unterminated quote", "a\n\"x\n", {}, EXIT_REFUSED, ":2: a quoted field is not closed"},
      {"text after quote", "a\n\"x\"y\n", {}, EXIT_REFUSED, ":2: text after the closing quote of a field"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, c.csv, c.options);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("in.csv") + c.message + "\n") << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(left_behind(dir), std::vector<std::string>{}) << c.what;
  }
}

TEST(MkdbCommandTest, TheLargestHeaderAndRecordFit) {
  TempDir dir;
  // 15 bytes, the title "db" and its LF, then two names with their letters
  // and LFs: exactly 1024 bytes.
  std::string csv = std::string(500, 'x') + "," + std::string(502, 'y') + "\n" + std::string(1000, 'v') + "," +
                    std::string(22, 'w') + "\n";
  Outcome r = mkdb(dir, csv);
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  std::string db = read_file(dir.file("db.db"));
  ASSERT_EQ(db.size(), 2048u);
  EXPECT_EQ(db[1023], '\n');
  EXPECT_EQ(db.substr(1024), std::string(1000, 'v') + "\n" + std::string(22, 'w') + "\n");
}

TEST(MkdbCommandTest, BadTagsLeaveNoFiles) {
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--tag", "512"}, "mivo_mkdb: --tag 512: cannot tag position 512: the tag file holds 511 positions\n"},
      {{"--tag=4"}, "mivo_mkdb: --tag 4: cannot tag position 4: the database has 3 records\n"},
      {{"--tag", "x"}, "mivo_mkdb: --tag x: give all, none, or positions such as 1,4-7\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, "n\na\nb\nc\n", c.options);
    EXPECT_EQ(r.status, EXIT_USAGE) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(left_behind(dir), std::vector<std::string>{}) << c.message;
  }
}

TEST(MkdbCommandTest, CommandLines) {
  TempDir dir;
  write_file(dir.file("in.csv"), "n\nv\n");
  const std::string usage = std::string(USAGE) + "\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{}, EXIT_USAGE, "", usage},
      {{dir.file("in.csv")}, EXIT_USAGE, "", usage},
      {{dir.file("in.csv"), dir.file("db"), "extra"}, EXIT_USAGE, "", usage},
      {{"--tag"}, EXIT_USAGE, "", "mivo_mkdb: --tag needs a value\n" + usage},
      {{"-x", dir.file("in.csv"), dir.file("db")}, EXIT_USAGE, "", "mivo_mkdb: unknown option -x\n" + usage},
      {{"--help"}, EXIT_DONE, usage, ""},
      {{"-h"}, EXIT_DONE, usage, ""},
      {{dir.file("missing.csv"), dir.file("db")}, EXIT_REFUSED, "",
       "mivo_mkdb: cannot read " + dir.file("missing.csv") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_mkdb(c.args, out, err), c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(out.str(), c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
  }
  EXPECT_FALSE(file_exists(dir.file("db.db")));
}

TEST(MkdbCommandTest, DoubleDashEndsTheOptions) {
  TempDir dir;
  write_file(dir.file("-in.csv"), "n\nv\n");
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::ostringstream out;
  std::ostringstream err;
  int status = run_mkdb({"--", "-in.csv", "db"}, out, err);
  std::filesystem::current_path(before);
  EXPECT_EQ(status, EXIT_DONE) << err.str();
  EXPECT_TRUE(file_exists(dir.file("db.db")));
}

TEST(MkdbCommandTest, TheTitleIsTheDatabaseNameWithoutItsFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  write_file(dir.file("in.csv"), "n\n");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(run_mkdb({dir.file("in.csv"), dir.file("sub/shop")}, out, err), EXIT_DONE) << err.str();
  std::string db = read_file(dir.file("sub/shop.db"));
  EXPECT_EQ(db.substr(0, 24), std::string("MIVO  010000000shop\nCn\n\0", 24));
}

}  // namespace
}  // namespace mivo::mkdb
