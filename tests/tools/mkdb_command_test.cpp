// Tests for mivo_mkdb as a whole: the bytes it writes, what it refuses, and
// that a refused run leaves nothing behind.
#include "mkdb/mkdb_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "tools/mkdb_runs.h"

namespace mivo::mkdb {
namespace {

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

using test_runs::entry;
using test_runs::header;
using test_runs::Outcome;
using test_runs::padded;
using test_runs::run;
using test_runs::tags;

// Runs the command with the CSV text in dir/in.csv and the database dir/db.
Outcome mkdb(const TempDir& dir, const std::string& csv, const std::vector<std::string>& options = {}) {
  // The CSV is written first, and under the same name on each call, so a test may call this twice
  // in one folder. Options go before the two operands, and the database operand is a bare name:
  // the command itself adds .db, .x and .tg.
  write_file(dir.file("in.csv"), csv);
  std::vector<std::string> args = options;
  args.push_back(dir.file("in.csv"));
  args.push_back(dir.file("db"));
  return run(args);
}

// The names in the folder besides the CSV file.
std::vector<std::string> left_behind(const TempDir& dir) { return test_runs::beside_the_csv_files(dir); }

// The unit words are singular at a count of one, while "tagged" has no plural form.
TEST(MkdbCommandTest, SummaryCountsOneFieldAndOneRecordInTheSingular) {
  TempDir dir;
  Outcome r = mkdb(dir, "name\nAnn\n");
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 1 field, 1 record, 1 tagged\n");
}

// One input covers both line ends of a row, CR LF in the CSV and LF in the record, a comma inside
// quotes, a doubled quote that stands for one, and an empty last field that still gets its own LF.
TEST(MkdbCommandTest, WritesTheThreeFilesByteForByte) {
  TempDir dir;
  Outcome r = mkdb(dir, "name,city\r\nAnn,\"Oslo, West\"\r\n\"Bo \"\"B\"\"\",\r\n");
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 2 records, 2 tagged\n");
  // The title starts at byte 15: six bytes of "MIVO" and blanks, the field count in two digits,
  // then seven zeros. The header takes the first 1024-byte block, and each record the next one,
  // filled up by padded().
  EXPECT_EQ(read_file(dir.file("db.db")), header("MIVO  020000000db\nCname\nCcity\n") +
                                              padded("Ann\nOslo, West\n") + padded("Bo \"B\"\n\n"));
  EXPECT_EQ(read_file(dir.file("db.x")), entry(1) + entry(2));
  EXPECT_EQ(read_file(dir.file("db.tg")), tags({1, 2}));
}

// A header row alone is a valid input. The index is then a file of no bytes, but the tag file
// still has the content that tags() gives for an empty list.
TEST(MkdbCommandTest, NoRecordsMakesAnEmptyIndex) {
  TempDir dir;
  Outcome r = mkdb(dir, "only\n");
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(read_file(dir.file("db.db")), header("MIVO  010000000db\nConly\n"));
  EXPECT_EQ(read_file(dir.file("db.x")), "");
  EXPECT_EQ(read_file(dir.file("db.tg")), tags({}));
}

// 300 is 1 * 256 + 44, so an entry that kept just the low byte would point at record 44.
TEST(MkdbCommandTest, RecordNumbersAboveTwoHundredAndFiftyFiveUseBothBytes) {
  TempDir dir;
  std::string csv = "n\n";
  for (int i = 1; i <= 300; ++i) csv += std::to_string(i) + "\n";
  ASSERT_EQ(mkdb(dir, csv).status, EXIT_DONE);
  std::string index = read_file(dir.file("db.x"));
  // This has to be an ASSERT: substr() below throws when its start lies past the end of a string
  // that came out too short.
  ASSERT_EQ(index.size(), 300u * 32);
  // Index entries are 32 bytes and count from 0 in the file, so the entry for record 300 starts at
  // 299 * 32 = 9568. In the .db file the header is block 0, so record 300 starts at 300 * 1024,
  // with no 1 taken off.
  EXPECT_EQ(index.substr(299 * 32), entry(300));
  EXPECT_EQ(read_file(dir.file("db.db")).substr(300 * 1024), padded("300\n"));
}

TEST(MkdbCommandTest, TagForms) {
  struct Case {
    std::vector<std::string> options;
    std::vector<int> tagged;
  };
  // Ranges include both ends, so "2,4-5" tags 2, 4 and 5. A repeated --tag replaces the earlier
  // one and does not add to it: 1 and then 5 leaves only 5.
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
    EXPECT_EQ(read_file(dir.file("db.tg")), tags(c.tagged)) << testing::PrintToString(c.options);
    // The count in the summary is checked against the same list as the file, so the two cannot
    // drift apart. The leading comma and blank keep 5 from matching the end of a longer number
    // such as 15.
    EXPECT_NE(r.out.find(", " + std::to_string(c.tagged.size()) + " tagged\n"), std::string::npos) << r.out;
  }
}

// With 520 records the expected tag file comes from extended_tag_bytes() and not from tags(): it
// is built from the tagged positions, the whole index and the generation mark, so the index text
// must be put together first.
TEST(MkdbCommandTest, AllTagsEveryRecordBeyondTheTagTableToo) {
  TempDir dir;
  std::string csv = "n\n";
  for (int i = 1; i <= 520; ++i) csv += "v\n";
  Outcome r = mkdb(dir, csv);
  ASSERT_EQ(r.status, EXIT_DONE);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(", 520 records, 520 tagged\n"), std::string::npos) << r.out;
  std::vector<int> all;
  std::string index;
  for (int p = 1; p <= 520; ++p) {
    all.push_back(p);
    index += entry(p);
  }
  EXPECT_EQ(read_file(dir.file("db.x")), index);
  // gen(1) is the same mark that a newly made database carries in its header from byte 1000 on.
  EXPECT_EQ(read_file(dir.file("db.tg")), test::extended_tag_bytes(all, index, test_runs::gen(1)));
}

TEST(MkdbCommandTest, RefusalsLeaveNoFiles) {
  // Builds f1,f2,...,f17, one name more than the limit of 16.
  std::string seventeen = "f1";
  for (int i = 2; i <= 17; ++i) seventeen += ",f" + std::to_string(i);
  std::string too_many_records = "n\n";
  for (int i = 0; i < 65536; ++i) too_many_records += "v\n";
  struct Case {
    std::string what;
    std::string csv;
    std::vector<std::string> options;
    int status;
    std::string message;  // after "mivo_mkdb: " and the CSV file's name
  };
  // The limits are missed by one byte. Header: 15 bytes, "db" and LF make 3, the names with their
  // letter and LF take 502 and 481, in all 1001 of 1000. Record: 1000 + 1 + 23 + 1 = 1025 of 1024.
  // Texts with a NUL are given with their length, since a plain literal would end at the NUL. An
  // empty first line followed by data is a header with an unnamed field; a file of blank lines
  // alone counts as empty.
  const std::vector<Case> cases = {
      {"empty file", "", {}, EXIT_REFUSED, ": the file is empty; its first row must name the fields"},
      {"17 fields", seventeen + "\n", {}, EXIT_REFUSED,
       ":1: the first row names 17 fields; a database holds at most 16, and --fields chooses which"},
      {"empty name", "a,,c\n1,2,3\n", {}, EXIT_REFUSED, ":1: field 2 has no name in the first row"},
      {"empty header line", "\n1\n", {}, EXIT_REFUSED, ":1: field 1 has no name in the first row"},
      {"name with LF", "a,\"b\nc\"\n", {}, EXIT_REFUSED, ":1: the name of field 2 holds a line break"},
      {"name with CR", "a\rb\n", {}, EXIT_REFUSED, ":1: the name of field 1 holds a line break"},
      {"name with NUL", std::string("a\0b\n", 4), {}, EXIT_REFUSED, ":1: the name of field 1 holds a NUL byte"},
      {"same name twice", "a,b,a\n", {}, EXIT_REFUSED, ":1: fields 1 and 3 have the same name \"a\""},
      {"header too long", std::string(500, 'x') + "," + std::string(479, 'y') + "\n", {}, EXIT_REFUSED,
       ":1: the title and the field names need 1001 bytes in the header, which has room for 1000"},
      {"65536 records", too_many_records, {}, EXIT_REFUSED,
       ":65537: record 65536: a database holds at most 65535 records; the rest of the file is not read"},
      // Refused at the first record over the limit: what follows is not read.
      {"65536 records and a quote never closed", too_many_records + "\"x\n", {}, EXIT_REFUSED,
       ":65537: record 65536: a database holds at most 65535 records; the rest of the file is not read"},
      {"value with LF", "a,b\n1,2\n3,\"x\ny\"\n", {}, EXIT_REFUSED,
       ":3: record 2, field \"b\": the value holds a line break"},
      {"value with CR", "a,b\n1,2\r\n3,x\ry\r\n", {}, EXIT_REFUSED,
       ":3: record 2, field \"b\": the value holds a line break"},
      {"value with NUL", std::string("a\n\0\n", 4), {}, EXIT_REFUSED,
       ":2: record 1, field \"a\": the value holds a NUL byte"},
      {"record too long", "a,b\n" + std::string(1000, 'v') + "," + std::string(23, 'w') + "\n", {}, EXIT_REFUSED,
       ":2: record 1 needs 1025 bytes (each value and its line end), 1 more than the 1024 a record holds; its "
       "longest value, of field \"a\", has 1000 bytes; --cut shortens the longest values to fit"},
      {"short row", "a,b\n1,2\n3\n", {}, EXIT_REFUSED,
       ":3: record 2 has 1 field where the first row names 2; --pad fills short rows with empty values"},
      {"long row", "a,b\n1,2,3\n", {}, EXIT_REFUSED, ":2: record 1 has 3 fields where the first row names 2"},
      {"long row with --pad", "a,b\n1,2,3\n", {"--pad"}, EXIT_REFUSED,
       ":2: record 1 has 3 fields where the first row names 2"},
      {"blank line amid the records", "a,b\n1,2\n\n3,4\n", {}, EXIT_REFUSED,
       ":3: record 2 has 1 field where the first row names 2; --pad fills short rows with empty values"},
      {"blank lines only", "\n\r\n\n", {}, EXIT_REFUSED, ": the file is empty; its first row must name the fields"},
      {"unterminated quote", "a\n\"x\n", {}, EXIT_REFUSED, ":2: a quoted field is not closed"},
      {"text after quote", "a\n\"x\"y\n", {}, EXIT_REFUSED, ":2: text after the closing quote of a field"},
  };
  // Each case gets its own folder, so files left by one cannot be blamed on the next.
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, c.csv, c.options);
    EXPECT_EQ(r.status, c.status) << c.what;
    // The whole of the error text is compared, so a second message or a usage text after the first
    // would fail the test as well.
    EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("in.csv") + c.message + "\n") << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(left_behind(dir), std::vector<std::string>{}) << c.what;
  }
}

// A file of many rows is checked by several threads, each a run of rows:
// the first record at fault in the file's order is the one named, whichever
// run holds it, and what --cut does is counted over every run.
TEST(MkdbCommandTest, InALargeFileTheFirstRecordAtFaultIsNamedAndEveryCutCounted) {
  constexpr int ROWS = 30000;
  // The map is keyed by record number, and a replacement row must bring its own LF. Every row
  // takes one line, so record r is always on line r + 1.
  const auto file_with = [](const std::map<int, std::string>& rows) {
    std::string csv = "a,b\n";
    for (int r = 1; r <= ROWS; ++r) {
      auto it = rows.find(r);
      csv += it != rows.end() ? it->second : std::to_string(r) + ",x\n";
    }
    return csv;
  };
  {
    TempDir dir;
    // Three different faults are spread over the file, and the map's order hides that they are
    // listed last first. Record 14000 must win although 16000 and 29000 may be found sooner by
    // other threads. The length 6 keeps the NUL inside the string.
    Outcome r = mkdb(dir, file_with({{29000, "1,2,3\n"}, {16000, "16000\n"}, {14000, std::string("14\0,x\n", 6)}}));
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("in.csv") + ":14001: record 14000, field \"a\": the value holds a NUL byte\n");
    EXPECT_EQ(left_behind(dir), std::vector<std::string>{});
  }
  {
    TempDir dir;
    // The row needs 1000 + 1 + 100 + 1 = 1102 bytes, 78 too many. Shortening the first value to
    // 922 is enough, so each such row adds one cut and the three rows add 3.
    const std::string long_row = std::string(1000, 'v') + "," + std::string(100, 'w') + "\n";
    Outcome r = mkdb(dir, file_with({{2, long_row}, {15000, long_row}, {29999, long_row}}), {"--cut"});
    ASSERT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_NE(r.out.find(", 3 values cut"), std::string::npos) << r.out;
    // Record 3 follows a cut record and must still begin on its own block, with zero bytes after
    // its last LF.
    EXPECT_EQ(read_file(dir.file("db.db")).substr(1024 * 3, 6), std::string("3\nx\n\0\0", 6));
  }
}

// The counterpart of the "header too long" and "record too long" refusals: one byte less in each
// second value makes both fit.
TEST(MkdbCommandTest, TheLargestHeaderAndRecordFit) {
  TempDir dir;
  // 15 bytes, the title "db" and its LF, then two names with their letters
  // and LFs: exactly the 1000 bytes before the generation mark.
  std::string csv = std::string(500, 'x') + "," + std::string(478, 'y') + "\n" + std::string(1000, 'v') + "," +
                    std::string(22, 'w') + "\n";
  Outcome r = mkdb(dir, csv);
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  std::string db = read_file(dir.file("db.db"));
  // The header block and one record make 2048 bytes. The reads at fixed offsets below rely on this
  // size.
  ASSERT_EQ(db.size(), 2048u);
  // The LF of the last name is the last byte before the generation mark, which takes the remaining
  // 24 bytes of the block.
  EXPECT_EQ(db[999], '\n');
  EXPECT_EQ(db.substr(1000, 24), test_runs::gen(1));
  // 1000 + 1 + 22 + 1 = 1024, so this record fills its block and has no padding.
  EXPECT_EQ(db.substr(1024), std::string(1000, 'v') + "\n" + std::string(22, 'w') + "\n");
}

// A record too long names its longest value; --cut shortens the longest
// values between characters instead, and the summary counts them.
TEST(MkdbCommandTest, CutShortensTheLongestValuesBetweenCharactersAndCountsThem) {
  std::string e_acute;  // é, 600 times: 1200 bytes
  for (int i = 0; i < 600; ++i) e_acute += "\xC3\xA9";
  std::string euro;  // €, 200 times: 600 bytes
  for (int i = 0; i < 200; ++i) euro += "\xE2\x82\xAC";
  // Record 1 fits as it is. Record 2 has one long value and a short one: 1200 + 1 + 1 + 1 = 1203
  // bytes, 179 over. Record 3 has two equally long values, so both have to give way.
  const std::string csv = "title,notes\nShort,ok\n" + e_acute + ",n\n" + euro + "," + euro + "\n";
  TempDir dir;
  Outcome r = mkdb(dir, csv);
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("in.csv") +
                       ":3: record 2 needs 1203 bytes (each value and its line end), 179 more than the 1024 a record "
                       "holds; its longest value, of field \"title\", has 1200 bytes; --cut shortens the longest "
                       "values to fit\n");
  EXPECT_EQ(left_behind(dir), std::vector<std::string>{});

  // The refused run left no database, so what is read below can only come from this run. The count
  // of 3 is one value of record 2 and two of record 3.
  r = mkdb(dir, csv, {"--cut"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 3 records, 3 tagged, 3 values cut\n");
  // 1021 bytes of the 1022 the values have room for would end inside an é;
  // 511 of each 600 inside a €.
  const std::string db = read_file(dir.file("db.db"));
  EXPECT_EQ(db.substr(1024, 1024), padded("Short\nok\n"));
  // Two line ends leave 1022 bytes for the values, and "n" takes one, so 1021 remain for the
  // title. An é has two bytes, which makes 1020 the longest whole cut.
  EXPECT_EQ(db.substr(2048, 1024), padded(e_acute.substr(0, 1020) + "\nn\n"));
  // The 1022 bytes are shared evenly, 511 to each value. A € has three bytes: 170 of them make
  // 510, and the next would not fit.
  EXPECT_EQ(db.substr(3072, 1024), padded(euro.substr(0, 510) + "\n" + euro.substr(0, 510) + "\n"));
}

// The title is the database's name, cut to 64 bytes between characters: a
// syllable that would cross the 64th byte is left out whole.
TEST(MkdbCommandTest, TheTitleIsCutBetweenCharacters) {
  // The Devanagari syllable is two code points of three bytes each: after 58 letters it ends
  // exactly at byte 64 and stays, after 62 it would end at 68. In the last case the e and its two
  // accents take 5 bytes from byte 60 on. A cut between code points would keep the e and one
  // accent, 63 bytes; the whole character goes instead.
  const struct {
    std::string name;
    std::string title;
  } cases[] = {
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(70, 'x'), std::string(64, 'x')},
      {std::string(62, 'x') + "\u0915\u093F", std::string(62, 'x')},
      {std::string(58, 'x') + "\u0915\u093F", std::string(58, 'x') + "\u0915\u093F"},
      {std::string(60, 'x') + "e\u0301\u0301", std::string(60, 'x')},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir.file("in.csv"), "a\n1\n");
    // run() is called directly because mkdb() always names the database "db".
    Outcome r = run({dir.file("in.csv"), dir.file(c.name)});
    ASSERT_EQ(r.status, EXIT_DONE) << r.err;
    // Only the title is cut: the file keeps the full name. Comparing one byte more than the title,
    // its LF, shows that the title ends there.
    EXPECT_EQ(read_file(dir.file(c.name + ".db")).substr(15, c.title.size() + 1), c.title + "\n") << c.name;
  }
}

TEST(MkdbCommandTest, BadTagsLeaveNoFiles) {
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  // Three records make 4 the first position out of range. In "2,512" the valid 2 does not save the
  // list, and the message names the position at fault. It has the same form for --tag=4 as for
  // --tag 4.
  const std::vector<Case> cases = {
      {{"--tag", "2,512"}, "mivo_mkdb: --tag 2,512: cannot tag position 512: the database has 3 records\n"},
      {{"--tag=4"}, "mivo_mkdb: --tag 4: cannot tag position 4: the database has 3 records\n"},
      {{"--tag", "x"}, "mivo_mkdb: --tag x: give all, none, or positions such as 1,4-7\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, "n\na\nb\nc\n", c.options);
    // A bad tag list counts as a usage error, not a refusal, even where it takes the number of
    // records to find it out. The usage text is not added.
    EXPECT_EQ(r.status, EXIT_USAGE) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(left_behind(dir), std::vector<std::string>{}) << c.message;
  }
}

TEST(MkdbCommandTest, CommandLines) {
  TempDir dir;
  write_file(dir.file("in.csv"), "n\nv\n");
  // Expected on its own when operands are lacking, after the message for a bad option, and as the
  // opening of the help text.
  const std::string usage =
      "Usage: mivo_mkdb [--tag all|none|N,M-K] [--pad] [--fields LIST] [--cut] [--append] file.csv... database\n";
  // Compared as a whole, so a change to the command's help must be made here too.
  const std::string help =
      usage +
      "Makes a database for mivo_rg from CSV files: the first row of each names the fields, and\n"
      "every other row is one record, in the order of the files.\n"
      "\n"
      "  --tag all|none|N,M-K  the records to tag, by index position from 1: all (the default),\n"
      "                        none, or a list such as 1,4-7; with --append, none by default,\n"
      "                        and a list counts the records added from 1\n"
      "  --pad                 fill a row that has fewer fields than the first row with empty values\n"
      "  --fields LIST         take these columns of the first row, in this order: Title,Year=Date\n"
      "                        takes Title, and Year as the field Date; a name that holds a comma\n"
      "                        or \"=\", or has blanks at its ends, goes in double quotes\n"
      "  --cut                 shorten the longest values of a record over 1024 bytes until it fits\n"
      "  --append              add the records after those of the database, which mivo_mkdb made\n"
      "  --help                show this text\n"
      "  --version             show the version\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  // Help and version go to standard output with success, while usage errors go to standard error.
  // --help wins over other arguments, even with an operand lacking. With three operands "db" is
  // taken as a CSV file, and the run fails because no such file exists. The version text is joined
  // from literals, so MIVO_VERSION must be a string literal macro.
  const std::vector<Case> cases = {
      {{}, EXIT_USAGE, "", usage},
      {{dir.file("in.csv")}, EXIT_USAGE, "", usage},
      // Every operand before the last is a CSV file.
      {{dir.file("in.csv"), dir.file("db"), "extra"}, EXIT_REFUSED, "",
       "mivo_mkdb: cannot read " + dir.file("db") + ": No such file or directory\n"},
      {{"--tag"}, EXIT_USAGE, "", "mivo_mkdb: --tag needs a value\n" + usage},
      {{"-x", dir.file("in.csv"), dir.file("db")}, EXIT_USAGE, "", "mivo_mkdb: unknown option -x\n" + usage},
      {{"--help"}, EXIT_DONE, help, ""},
      {{"-h"}, EXIT_DONE, help, ""},
      {{"--tag", "none", "--help", dir.file("in.csv")}, EXIT_DONE, help, ""},
      {{"--version"}, EXIT_DONE, "mivo_mkdb " MIVO_VERSION "\n", ""},
      {{"--\x1b[2J"}, EXIT_USAGE, "", "mivo_mkdb: unknown option --\\x1B[2J\n" + usage},
      {{dir.file("missing.csv"), dir.file("db")}, EXIT_REFUSED, "",
       "mivo_mkdb: cannot read " + dir.file("missing.csv") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
  }
  // All cases share one folder, so this one check after the loop covers every run that named db as
  // its database.
  EXPECT_FALSE(file_exists(dir.file("db.db")));
}

// The operand itself must begin with a dash to test this. A path from dir.file() begins with the
// folder, so the run uses names relative to the working directory.
TEST(MkdbCommandTest, DoubleDashEndsTheOptions) {
  TempDir dir;
  write_file(dir.file("-in.csv"), "n\nv\n");
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  Outcome r = run({"--", "-in.csv", "db"});
  // The working directory belongs to the whole process. It is put back before the checks, so that
  // later tests do not run inside a folder that is about to be removed.
  std::filesystem::current_path(before);
  EXPECT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_TRUE(file_exists(dir.file("db.db")));
}

TEST(MkdbCommandTest, TheTitleIsTheDatabaseNameWithoutItsFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  write_file(dir.file("in.csv"), "n\n");
  Outcome r = run({dir.file("in.csv"), dir.file("sub/shop")});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  std::string db = read_file(dir.file("sub/shop.db"));
  // The 24 bytes are 15 of fixed fields, "shop" and LF for 5, "Cn" and LF for 3, and one zero
  // byte, which shows that nothing follows the last name.
  EXPECT_EQ(db.substr(0, 24), std::string("MIVO  010000000shop\nCn\n\0", 24));
}

TEST(MkdbCommandTest, TheCsvFileMustBeARegularFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.csv"));
  // The FIFO must exist for the second case to mean anything; otherwise the run would fail for a
  // missing file.
  ASSERT_EQ(::mkfifo(dir.file("fifo.csv").c_str(), 0600), 0);
  // A FIFO that nobody writes would hold an ordinary open for ever.
  ::alarm(10);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"folder.csv", "Is a directory"}, {"fifo.csv", "Not a regular file"}};
  // The alarm covers both runs together. By default its signal ends the process, so an open that
  // blocks shows up as a failure and not as a hang; it is cancelled after the loop so that it
  // cannot strike a later test.
  for (const auto& c : cases) {
    Outcome r = run({dir.file(c.name), dir.file("db")});
    EXPECT_EQ(r.status, EXIT_REFUSED) << c.name;
    EXPECT_EQ(r.err, "mivo_mkdb: cannot read " + dir.file(c.name) + ": " + c.reason + "\n");
    EXPECT_FALSE(file_exists(dir.file("db.db"))) << c.name;
  }
  ::alarm(0);
}

TEST(MkdbCommandTest, AByteOrderMarkAtTheStartIsSkippedAndSaidSo) {
  TempDir dir;
  Outcome r = mkdb(dir, "\xEF\xBB\xBFname,city\r\nAnn,Oslo\r\n");
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  // A notice, not an error: it goes to standard error while the status stays EXIT_DONE.
  EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("in.csv") + ": the UTF-8 byte-order mark at its start is skipped\n");
  // The mark must not become part of the first field's name, which would then not be found as
  // "name".
  EXPECT_EQ(read_file(dir.file("db.db")).substr(0, 1024), header("MIVO  020000000db\nCname\nCcity\n"));
  // Anywhere else the same bytes are part of a value.
  r = mkdb(dir, "name,\xEF\xBB\xBF" "city\nAnn,Oslo\n");
  // The folder already holds the database of the first run. Without --append, a second run
  // replaces it.
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  // 18 bytes: 3 for the title, 6 for the first name, and 1 + 3 + 5 for the second with the mark
  // kept. The literal is split before "city" because c is a hex digit and would be read as part of
  // the \xBF escape.
  EXPECT_EQ(read_file(dir.file("db.db")).substr(15, 18), "db\nCname\nC\xEF\xBB\xBF" "city\n");
}

// Only trailing blank lines are dropped, with LF, CR LF or a mix of both. Amid the records a blank
// line is a short row and is refused. In the last case the database has one field, and the blank
// line still does not count as a record with an empty value.
TEST(MkdbCommandTest, BlankLinesAtTheEndAreIgnored) {
  const struct {
    std::string csv;
    std::size_t records;
  } cases[] = {
      {"a,b\n1,2\n\n", 1},
      {"a,b\r\n1,2\r\n\r\n\r\n", 1},
      {"a,b\n1,2\n\n\r\n\n", 1},
      {"a,b\n1,2\n3,4\n\n\n", 2},
      {"a\n\n", 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, c.csv);
    ASSERT_EQ(r.status, EXIT_DONE) << testing::PrintToString(c.csv) << r.err;
    EXPECT_EQ(read_file(dir.file("db.x")).size(), c.records * 32) << testing::PrintToString(c.csv);
  }
}

TEST(MkdbCommandTest, PadFillsShortRowsWithEmptyValues) {
  TempDir dir;
  // Rows that leave out their empty trailing fields, as Debian's own release list does.
  Outcome r = mkdb(dir,
                   "version,codename,series,created,release,eol\n"
                   "1.1,Buzz,buzz,1993-08-16,1996-06-17,1997-06-05\n"
                   "12,Bookworm,bookworm,2021-08-14,2023-06-10\n"
                   ",Sid,sid,1993-08-16\n",
                   {"--pad"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  // Every value keeps its LF even when empty, so each record has six. The second row lacks one
  // field and gets one bare LF at its end, the third lacks two and gets two. The empty first field
  // of the third row was in the file and stays in place.
  EXPECT_EQ(read_file(dir.file("db.db")).substr(1024),
            padded("1.1\nBuzz\nbuzz\n1993-08-16\n1996-06-17\n1997-06-05\n") +
                padded("12\nBookworm\nbookworm\n2021-08-14\n2023-06-10\n\n") + padded("\nSid\nsid\n1993-08-16\n\n\n"));
}

// Most cases repeat a name, because that refusal quotes it. Control bytes and bytes that are not
// valid UTF-8 appear as \x and two capital hex digits. In "\xC3(" only the first byte is escaped,
// since the bracket is a character of its own. U+009B is well-formed UTF-8 but a control
// character, so it is escaped too.
TEST(MkdbCommandTest, MessagesShowTheBytesOfTheFileSafely) {
  const struct {
    const char* what;
    std::string csv;
    std::string message;  // after "mivo_mkdb: " and the CSV file's name
  } cases[] = {
      {"escape sequence in a name", "a\x1b[2J,a\x1b[2J\n", ":1: fields 1 and 2 have the same name \"a\\x1B[2J\"\n"},
      {"bell and a broken sequence in a name", "ok,n\x07\xC3(\n1,\"x\ny\"\n",
       ":2: record 1, field \"n\\x07\\xC3(\": the value holds a line break\n"},
      {"C1 control and DEL", "x\xC2\x9B" "1m\x7F,x\xC2\x9B" "1m\x7F\n", ":1: fields 1 and 2 have the same name \"x\\xC2\\x9B1m\\x7F\"\n"},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80,\xC0\xAF\xED\xA0\x80\n",
       ":1: fields 1 and 2 have the same name \"\\xC0\\xAF\\xED\\xA0\\x80\"\n"},
      {"valid UTF-8 as it is", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80,caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n",
       ":1: fields 1 and 2 have the same name \"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Outcome r = mkdb(dir, c.csv);
    EXPECT_EQ(r.status, EXIT_REFUSED) << c.what;
    EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("in.csv") + c.message) << c.what;
  }
  // File names on the command line are shown the same way.
  TempDir dir;
  Outcome r = run({dir.file("\x1b]0;title\x07.csv"), dir.file("db")});
  // The doubled backslashes make the expected text hold the escapes as visible characters;
  // dir.file() only puts the folder in front.
  EXPECT_EQ(r.err, "mivo_mkdb: cannot read " + dir.file("\\x1B]0;title\\x07.csv") + ": No such file or directory\n");
}

}  // namespace
}  // namespace mivo::mkdb
