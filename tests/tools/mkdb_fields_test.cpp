// Tests for mivo_mkdb's --fields and for several CSV files made into one
// database, through its command line: the bytes written, and every refusal
// word for word with nothing left behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "tools/mkdb_runs.h"

namespace mivo::mkdb {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;
using test_runs::header;
using test_runs::Outcome;
using test_runs::padded;
using test_runs::run;

// Runs the command with these options on the CSV files, written into the
// folder under their names (a file without text is not written), and the
// database dir/db.
struct CsvFile {
  std::string name;
  // No text leaves the file out of the folder while its path still goes to the command, as the
  // case of the missing second file needs. An empty string is different: it writes a file of no
  // bytes, which gets another message.
  std::optional<std::string> text;
};
// The words go to the command as options first, then each CSV path in the order given, then the
// database's path without an ending. A second call in the same folder writes its CSV files over
// those of the same name and meets the database the first call left.
Outcome mkdb(const TempDir& dir, const std::vector<CsvFile>& csv, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = options;
  for (const CsvFile& f : csv) {
    if (f.text) write_file(dir.file(f.name), *f.text);
    args.push_back(dir.file(f.name));
  }
  args.push_back(dir.file("db"));
  return run(args);
}

// A first row of 20 columns and two records: columns a whose names need
// quotes in a list, one without a name, and values that no database could
// hold in the columns that are not taken.
const std::string WIDE =
    "id,Title,\"Release, year\",a=b, padded ,,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20\n"
    "1,Heat,1995,x, p1 ,\"line\nbreak\",7,8,9,10,11,12,13,14,15,16,17,18,19,20\n"
    "2,Ran,1985,y, p2 ," + std::string("nul\0byte", 8) + ",7,8,9,10,11,12,13,14,15,16,17,18,19,20\n";

// Two runs share one folder. The first is refused for a value in a column it takes; the second
// drops just that column from the list and succeeds, so the same file passes or fails by what is
// taken from it.
TEST(MkdbFieldsTest, TheNamedColumnsInTheGivenOrderUnderTheirNewNames) {
  TempDir dir;
  Outcome r = mkdb(dir, {{"films.csv", WIDE}},
                   {"--fields", "\"Release, year\"=Year, Title ,\"a=b\",\" padded \"=Padded,\"\"=Notes"});
  // The column without a name is taken too: "Notes" holds the line break, refused as any value.
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("films.csv") +
                       ":2: record 1, field \"Notes\": the value holds a line break\n");

  // Spaces around an unquoted name do not count, so " Title " finds "Title", while the quotes keep
  // those of " padded ". "a=b" needs its quotes because a bare "=" would start a new name. The 20
  // columns are no obstacle, since the limit of 16 is on the fields taken.
  r = mkdb(dir, {{"films.csv", WIDE}}, {"--fields", "\"Release, year\"=Year, Title ,\"a=b\",\" padded \"=Padded"});
  // A failed run ends the test here and shows the command's own message, as the checks of the
  // written files would say nothing after it.
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 4 fields, 2 records, 2 tagged\n");
  // The fields stand in the list's order, not the file's. Each of the three blocks is 1024 bytes,
  // one for the header and one a record, so the file has 3072. The spaces inside " p1 " are data
  // and stay.
  EXPECT_EQ(read_file(dir.file("db.db")), header("MIVO  040000000db\nCYear\nCTitle\nCa=b\nCPadded\n") +
                                              padded("1995\nHeat\nx\n p1 \n") + padded("1985\nRan\ny\n p2 \n"));
}

TEST(MkdbFieldsTest, SeveralFilesMakeOneDatabaseInTheirOrder) {
  TempDir dir;
  // The second file names the same columns in another order, after a
  // byte-order mark; the third holds no record.
  Outcome r = mkdb(dir, {{"a.csv", "name,city\nAnn,Oslo\nBo,Rome\n"},
                         {"b.csv", "\xEF\xBB\xBF" "city,name\r\nLima,Cy\r\n"},
                         {"c.csv", "name,city\n"}});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  // A note on the error stream does not mean failure: the status above is EXIT_DONE, and the mark
  // does not become part of the name "city".
  EXPECT_EQ(r.err, "mivo_mkdb: " + dir.file("b.csv") + ": the UTF-8 byte-order mark at its start is skipped\n");
  // The file without records still counts among the 3 files, and with no --tag every record is
  // tagged.
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 3 records from 3 files, 3 tagged\n");
  // Values follow the first file's columns by name, not by position: "Lima,Cy" under "city,name"
  // is stored as Cy, then Lima. The CR before the line end is no part of the value.
  EXPECT_EQ(read_file(dir.file("db.db")), header("MIVO  020000000db\nCname\nCcity\n") + padded("Ann\nOslo\n") +
                                              padded("Bo\nRome\n") + padded("Cy\nLima\n"));
  // There is one index entry a record, numbered on from file to file: 3 is the only record of
  // b.csv. Each is 32 bytes, the 24 of the mark, six NUL bytes and the record number, low byte
  // first.
  EXPECT_EQ(read_file(dir.file("db.x")), test_runs::entry(1) + test_runs::entry(2) + test_runs::entry(3));
  EXPECT_EQ(read_file(dir.file("db.tg")), test_runs::tags({1, 2, 3}));

  // With --fields the files need only have those columns; --tag counts over all of them.
  r = mkdb(dir, {{"debian.csv", "version,codename,eol-lts\n12,Bookworm,2028\n13,Trixie\n"},
                 {"ubuntu.csv", "version,eol-server,codename\n24.04,2029,Noble Numbat\n"}},
           {"--pad", "--fields", "codename=Name,version", "--tag", "2-3"});
  // The row "13,Trixie" is one value short, which --pad allows; without that option a short row is
  // refused even if, as here, the value it lacks is in a column that is not taken.
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  // The range 2-3 spans both files: record 2 is Trixie from the first, record 3 is Noble Numbat
  // from the second.
  EXPECT_EQ(r.out, "mivo_mkdb: " + dir.file("db") + ".db, .x, .tg: 2 fields, 3 records from 2 files, 2 tagged\n");
  // This run replaces the database of the run above in the same folder, so its mark is of
  // generation 2. The header, index and tag file must carry the same number, which is why the tags
  // below are given a 2 as well.
  EXPECT_EQ(read_file(dir.file("db.db")), header("MIVO  020000000db\nCName\nCversion\n", 2) +
                                              padded("Bookworm\n12\n") + padded("Trixie\n13\n") +
                                              padded("Noble Numbat\n24.04\n"));
  EXPECT_EQ(read_file(dir.file("db.tg")), test_runs::tags({2, 3}, 2));
}

TEST(MkdbFieldsTest, RefusalsSayWhatAndWhereAndLeaveNoFiles) {
  const std::string usage =
      "Usage: mivo_mkdb [--tag all|none|N,M-K] [--pad] [--fields LIST] [--cut] [--append] file.csv... database\n";
  // This is the ending for cases that test a list against the first row of films; cases with other
  // columns spell theirs out.
  const std::string columns = "; the columns of the first row are \"Title\", \"Year\", \"Country\"";
  const CsvFile films{"a.csv", "Title,Year,Country\nHeat,1995,US\n"};
  // The loop adds the 16 letters b to q to "a", giving 17 names, one more than a database holds.
  // The text serves both as a --fields list and as a first row.
  std::string seventeen = "a";
  for (char c = 'b'; c <= 'q'; ++c) seventeen += std::string(",") + c;
  std::string many_a;
  for (int i = 0; i < 40000; ++i) many_a += "v\n";
  std::string many_b;
  for (int i = 0; i < 25535; ++i) many_b += "w\n";
  struct Case {
    std::string what;
    std::vector<CsvFile> files;
    std::vector<std::string> options;
    // A list at fault gives EXIT_USAGE, both when it cannot be read and when it does not suit a
    // first row, but just the former has the usage line after its message. Faults of the CSV files
    // give EXIT_REFUSED.
    int status;
    std::string message;  // after "mivo_mkdb: "; % stands for the folder
  };
  const std::vector<Case> cases = {
      // The list as it reads: a usage error, told before any file is read.
      {"empty item", {films}, {"--fields", "Title,,Year"}, EXIT_USAGE,
       "--fields Title,,Year: item 2 names no column\n" + usage},
      {"comma at the end", {films}, {"--fields", "Title,"}, EXIT_USAGE,
       "--fields Title,: item 2 names no column\n" + usage},
      {"empty list", {films}, {"--fields="}, EXIT_USAGE, "--fields : item 1 names no column\n" + usage},
      {"quote not closed", {films}, {"--fields", "Year,\"Title"}, EXIT_USAGE,
       "--fields Year,\"Title: item 2 opens a quote that is not closed\n" + usage},
      {"text after a quote", {films}, {"--fields", "\"Title\"s"}, EXIT_USAGE,
       "--fields \"Title\"s: item 1 has text after a closing quote\n" + usage},
      {"no new name", {films}, {"--fields", "Year="}, EXIT_USAGE,
       "--fields Year=: item 1 gives no name after \"=\"\n" + usage},
      {"second equals sign", {films}, {"--fields", "Title,a=b=c"}, EXIT_USAGE,
       "--fields Title,a=b=c: item 2 holds a second \"=\"; a name that holds one goes in double quotes\n" + usage},
      {"a field without a name", {films}, {"--fields", "Title,\"\""}, EXIT_USAGE,
       "--fields Title,\"\": item 2 takes a column without a name; give the field one with =NAME\n" + usage},
      {"two fields of one name", {films}, {"--fields", "Title=T,Year=T"}, EXIT_USAGE,
       "--fields Title=T,Year=T: fields 1 and 2 would have the same name \"T\"\n" + usage},
      {"a line break in a new name", {films}, {"--fields", "Title=\"a\nb\""}, EXIT_USAGE,
       "--fields Title=\"a\\x0Ab\": the name of field 1 holds a line break\n" + usage},
      {"17 fields", {films}, {"--fields", seventeen}, EXIT_USAGE,
       "--fields " + seventeen + ": 17 fields; a database holds at most 16\n" + usage},
      {"control bytes in the list", {films}, {"--fields", "\x1b[2J,"}, EXIT_USAGE,
       "--fields \\x1B[2J,: item 2 names no column\n" + usage},
      // The list against a file's first row: every column of it listed.
      {"not a column", {films}, {"--fields", "Title,Yr"}, EXIT_USAGE,
       "%a.csv:1: --fields names \"Yr\", which is not a column of the first row" + columns + "\n"},
      {"names match byte for byte", {films}, {"--fields", "title"}, EXIT_USAGE,
       "%a.csv:1: --fields names \"title\", which is not a column of the first row" + columns + "\n"},
      {"a column named twice", {films}, {"--fields", "Title,Year=Date,Title=Name"}, EXIT_USAGE,
       "%a.csv:1: --fields names the column \"Title\" twice" + columns + "\n"},
      {"a column the file has twice", {{"a.csv", "x,Notes,y,Notes\n1,2,3,4\n"}}, {"--fields", "Notes"}, EXIT_USAGE,
       "%a.csv:1: --fields names \"Notes\", which the first row names twice, as columns 2 and 4; the columns of the "
       "first row are \"x\", \"Notes\", \"y\", \"Notes\"\n"},
      {"columns shown safely", {{"a.csv", "\x1b]0;t\x07,\xC3(\n"}}, {"--fields", "b"}, EXIT_USAGE,
       "%a.csv:1: --fields names \"b\", which is not a column of the first row; the columns of the first row are "
       "\"\\x1B]0;t\\x07\", \"\\xC3(\"\n"},
      {"a column of the second file", {films, {"b.csv", "Title,Country\nRan,JP\n"}}, {"--fields", "Year,Title"},
       EXIT_USAGE,
       "%b.csv:1: --fields names \"Year\", which is not a column of the first row; the columns of the first row are "
       "\"Title\", \"Country\"\n"},
      {"more than 16 columns", {{"a.csv", seventeen + "\n"}}, {}, EXIT_REFUSED,
       "%a.csv:1: the first row names 17 fields; a database holds at most 16, and --fields chooses which\n"},
      // The files against the first one's fields.
      {"a column missing", {films, {"b.csv", "Year,Title\n1985,Ran\n"}}, {}, EXIT_REFUSED,
       "%b.csv:1: the first row does not name the fields of %a.csv (\"Title\", \"Year\", \"Country\"): \"Country\" is "
       "missing; --fields takes the same columns from every file\n"},
      {"a column more", {films, {"b.csv", "Year,Title,Land,Country\n1985,Ran,x,JP\n"}}, {}, EXIT_REFUSED,
       "%b.csv:1: the first row does not name the fields of %a.csv (\"Title\", \"Year\", \"Country\"): \"Land\" is "
       "not one of them; --fields takes the same columns from every file\n"},
      {"a column twice", {films, {"b.csv", "Year,Title,Year,Country\n1,2,3,4\n"}}, {}, EXIT_REFUSED,
       "%b.csv:1: the first row does not name the fields of %a.csv (\"Title\", \"Year\", \"Country\"): \"Year\" "
       "stands twice; --fields takes the same columns from every file\n"},
      {"an empty second file", {films, {"b.csv", ""}}, {}, EXIT_REFUSED,
       "%b.csv: the file is empty; its first row must name the fields\n"},
      {"a second file missing", {films, {"missing.csv", std::nullopt}}, {}, EXIT_REFUSED,
       "cannot read %missing.csv: No such file or directory\n"},
      // A record at fault is counted over the files, at its own file's line.
      {"a short row in the second file", {films, {"b.csv", "Country,Year,Title\nJP,1985,Ran\n\nFR,1960\n"}}, {},
       EXIT_REFUSED,
       "%b.csv:3: record 3 has 1 field where the first row names 3; --pad fills short rows with empty values\n"},
      {"a value in the second file", {films, {"b.csv", "Country,Year,Title\nJP,\"19\n85\",Ran\n"}}, {}, EXIT_REFUSED,
       "%b.csv:2: record 2, field \"Year\": the value holds a line break\n"},
      {"65,536 records over two files", {{"a.csv", "n\n" + many_a}, {"b.csv", "n\n" + many_b + "w\n\"x\n"}}, {},
       EXIT_REFUSED,
       "%b.csv:25537: record 65536: a database holds at most 65535 records; the rest of the file is not read\n"},
  };
  for (const Case& c : cases) {
    // Each case has its own folder, so a file left by one cannot show up in the check of another.
    TempDir dir;
    Outcome r = mkdb(dir, c.files, c.options);
    std::string message = "mivo_mkdb: " + c.message;
    // A message may name two files, as "a column missing" does with %b.csv and %a.csv, so the
    // search goes on after each replacement. Usage errors in the list have no "%" and pass through
    // unchanged.
    for (std::size_t at = message.find('%'); at != std::string::npos; at = message.find('%', at + 1)) {
      message.replace(at, 1, dir.file(""));
    }
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, message) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    // What remains may only be the CSV files. Any other name counts as a leftover, so a temporary
    // file of some other ending fails the case as surely as a db.db would.
    EXPECT_EQ(test_runs::beside_the_csv_files(dir), std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace mivo::mkdb
