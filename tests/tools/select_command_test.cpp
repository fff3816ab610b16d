// Tests for mivo_select as a whole: the index and tag bytes it writes, the CSV it prints, and what it refuses.
#include "select/select_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/records.h"
#include "mkdb/mkdb_command.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo::select {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Ends without a line feed: HELP goes on from it, and the usage errors below add their own. HELP
// is built from it at start-up, so it has to be defined first.
const std::string USAGE =
    "Usage: mivo_select [--where EXPR]... [--sort KEY]... [--dates dmy|mdy] [--limit N] [--print] database";
const std::string HELP =
    USAGE +
    "\n"
    "Chooses records of a database, puts them first in its index in the order of the sort keys,\n"
    "and tags them for mivo_rg's reports.\n"
    "\n"
    "  --where EXPR     only records for which EXPR holds, such as 'city = Oslo and balance > 100';\n"
    "                   several are joined by and\n"
    "  --sort KEY       order them by a field, KEY being FIELD or FIELD:desc; several in order of weight\n"
    "  --dates dmy|mdy  read 17/07/2002 as a date, day first (--dates mdy: 7/17/2002, month first);\n"
    "                   ISO dates such as 2002-07-17 are read always, and dates compare by their days\n"
    "  --limit N        tag at most the first N of them\n"
    "  --print          change no file; write the chosen records, in their order, as CSV\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "See mivo_select(1) for the expressions.\n";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Index entry p (from 1) of the shop's index: its unread bytes mark the
// entry, so that the tests see each entry move whole.
std::string entry(int p, std::uint16_t record) {
  // An entry is 32 bytes: 30 filler bytes and the record number, low byte first. entry(2, 4) is
  // thirty 'B' and then 04 00, so the letter tells the old position and the last two bytes the
  // record.
  std::string e(30, static_cast<char>('A' + p - 1));
  e += static_cast<char>(record & 0xFF);
  e += static_cast<char>(record >> 8);
  return e;
}

// Bytes of the tag file after the first 512, which the tool copies unread.
const std::string TAG_TAIL = std::string("tail\0\1\xFF bytes", 13);

// A database "shop" of five customers, listed by an index in an order of its own.
struct Shop {
  // The index lists records 2, 4, 1, 5, 3, unlike the file's order, so that mixing up positions
  // and record numbers would show. Positions 1 and 2, Berg and Dahl, start out tagged. The
  // balances include a negative, a decimal and an empty value, and 9 beside 1000, which order
  // differently as text and as numbers.
  Shop() {
    test::write_database(base, {.fields = {"name", "first name", "city", "balance"},
                                .records = {{"Hansen", "Ann", "Oslo", "120.50"},
                                            {"Berg", "Bo", "Bergen", "-3"},
                                            {"Lie", "Cy, Jr", "Oslo", "9"},
                                            {"Dahl", "Di", "Oslo", "1000"},
                                            {"Moen", "Ed", "Tromso", ""}}});
    write_file(base + ".x", entry(1, 2) + entry(2, 4) + entry(3, 1) + entry(4, 5) + entry(5, 3));
    write_file(base + ".tg", test::tag_bytes({1, 2}) + TAG_TAIL);
    write_file(base + ".rs", "\x01*default*\n4 72 0 60 0\n");
    // The lock file that the first run of a tool leaves beside the database.
    write_file(base + ".lock", "");
  }

  Outcome run(std::vector<std::string> args, bool out_is_terminal = false) {
    return run_with(real, std::move(args), out_is_terminal);
  }
  Outcome run_with(Files& files, std::vector<std::string> args, bool out_is_terminal = false) {
    // The name goes last, so an option left without its value takes the name as that value:
    // {"--sort"} becomes --sort with the path as its key, and no database is named.
    args.push_back(base);
    std::ostringstream out;
    std::ostringstream err;
    int status = run_select(args, out, err, files, out_is_terminal);
    return {status, out.str(), err.str()};
  }

  // The record numbers of the index, in its order.
  std::vector<int> index_order() const {
    // Reads the last two bytes of each 32-byte entry, low byte first. The casts keep a byte above
    // 127 from becoming negative and spoiling the number. A broken entry at the end is left out.
    std::string x = read_file(base + ".x");
    std::vector<int> numbers;
    for (std::size_t at = 0; at + 32 <= x.size(); at += 32) {
      numbers.push_back(static_cast<unsigned char>(x[at + 30]) | static_cast<unsigned char>(x[at + 31]) << 8);
    }
    return numbers;
  }

  // Every file in the folder with its bytes.
  std::map<std::string, std::string> files() const {
    // Comparing two such maps shows a file that was added or removed as well as one whose bytes
    // changed, so leftover temporary files are caught too.
    std::map<std::string, std::string> all;
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
      all[f.path().filename().string()] = read_file(f.path().string());
    }
    return all;
  }

  // Stands before base because members are initialised in the order they are declared, and base
  // asks dir for its path.
  TempDir dir;
  std::string base = dir.file("shop");
  PosixFiles real;
};

// Tags name positions in the index, not records. The three chosen entries move to the front, so
// the tags become 1, 2 and 3, while the entry letters B, C, E, A, D show that each entry kept its
// own bytes.
TEST(SelectCommand, WritesTheChosenEntriesFirstAndTagsThem) {
  Shop shop;
  const auto before = shop.files();
  Outcome r = shop.run({"--where", "city = Oslo", "--sort", "name"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "mivo_select: " + shop.base + ": 3 of 5 records selected, 3 tagged\n");
  EXPECT_EQ(r.err, "");
  // Dahl, Hansen and Lie, then Berg and Moen in their old order; every entry whole.
  EXPECT_EQ(read_file(shop.base + ".x"), entry(2, 4) + entry(3, 1) + entry(5, 3) + entry(1, 2) + entry(4, 5));
  EXPECT_EQ(read_file(shop.base + ".tg"), test::tag_bytes({1, 2, 3}) + TAG_TAIL);
  // Nothing else changed, and no temporary file is left.
  auto after = shop.files();
  for (const char* kept : {"shop.db", "shop.rs"}) EXPECT_EQ(after[kept], before.at(kept)) << kept;
  EXPECT_EQ(after.size(), before.size());
}

// A selection that leaves the index's order as it was (none chosen, or the
// same selection made again) replaces the tag file alone: the index file
// stays the one it was, byte for byte.
TEST(SelectCommand, AnIndexWhoseOrderStaysIsNotWrittenAgain) {
  Shop shop;
  // The inode number tells a file that was replaced from one left alone, which equal bytes cannot.
  // The lambda returns a value, so it uses EXPECT_EQ: ASSERT_EQ would return from it without one.
  const auto inode = [&](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
  };
  const std::string first_index = read_file(shop.base + ".x");
  const auto first_inode = inode(shop.base + ".x");
  // No customer lives in Narvik, so no entry has to move and the index is kept, but the old tags
  // on positions 1 and 2 have to go. The bytes after the table stay.
  Outcome none = shop.run({"--where", "city = Narvik"});
  ASSERT_EQ(none.status, EXIT_DONE) << none.err;
  EXPECT_EQ(none.out, "mivo_select: " + shop.base + ": 0 of 5 records selected, 0 tagged\n");
  EXPECT_EQ(inode(shop.base + ".x"), first_inode);
  EXPECT_EQ(read_file(shop.base + ".x"), first_index);
  EXPECT_EQ(read_file(shop.base + ".tg"), test::tag_bytes({}) + TAG_TAIL);

  // A new order is written; the same selection again keeps it, tags and all.
  ASSERT_EQ(shop.run({"--where", "city = Oslo", "--sort", "name"}).status, EXIT_DONE);
  const auto sorted_inode = inode(shop.base + ".x");
  EXPECT_NE(sorted_inode, first_inode);
  const auto before = shop.files();
  const auto tags_inode = inode(shop.base + ".tg");
  Outcome again = shop.run({"--where", "city = Oslo", "--sort", "name"});
  ASSERT_EQ(again.status, EXIT_DONE) << again.err;
  EXPECT_EQ(inode(shop.base + ".x"), sorted_inode);
  EXPECT_NE(inode(shop.base + ".tg"), tags_inode);  // replaced, with the same bytes
  EXPECT_EQ(shop.files(), before);
}

// The expected order is the whole index: chosen entries first, then the rest in their old order.
// For "--sort city --sort name:desc" Bergen's 2 comes first, then Oslo's Lie, Hansen and Dahl (3,
// 1, 4), then Tromso's 5. Descending by city gives 5, then 4, 1, 3 in index order, then 2, so it
// is not just the ascending list turned round. OS finds Oslo because ~ disregards case.
TEST(SelectCommand, OrdersOfTheSortKeys) {
  // The index lists records 2, 4, 1, 5, 3. Balances: 1: 120.50, 2: -3, 3: 9, 4: 1000, 5: empty.
  const struct {
    std::vector<std::string> args;
    std::vector<int> order;
  } cases[] = {
      {{}, {2, 4, 1, 5, 3}},                                   // everything, in index order
      {{"--where", "city = Oslo"}, {4, 1, 3, 2, 5}},           // chosen first, in index order
      {{"--sort", "balance"}, {2, 3, 1, 4, 5}},                // numbers by worth, then the empty text
      {{"--sort", "balance:desc"}, {5, 4, 1, 3, 2}},           // the whole order reversed
      {{"--sort", "city"}, {2, 4, 1, 3, 5}},                   // equal cities keep their index order
      {{"--sort", "city:desc"}, {5, 4, 1, 3, 2}},              // and do so in descending order too
      {{"--sort", "city", "--sort", "name:desc"}, {2, 3, 1, 4, 5}},
      {{"--sort", "[first name]:desc"}, {5, 4, 3, 2, 1}},
      {{"--where", "balance > 100"}, {4, 1, 2, 5, 3}},         // 9 is not above 100, though "9" > "100"
      {{"--where", "balance > \"100 \""}, {4, 1, 2, 5, 3}},    // blanks around a number
      {{"--where", "city ~ OS", "--where", "not name = Lie", "--sort", "balance:desc"}, {4, 1, 2, 5, 3}},
      {{"--where", "name > M"}, {5, 2, 4, 1, 3}},
      {{"--where", "city = Paris"}, {2, 4, 1, 5, 3}},
  };
  for (const auto& c : cases) {
    // A run rewrites the index, whose order decides between equal keys, so each case needs a shop
    // of its own.
    Shop shop;
    Outcome r = shop.run(c.args);
    ASSERT_EQ(r.status, EXIT_DONE) << testing::PrintToString(c.args) << r.err;
    EXPECT_EQ(shop.index_order(), c.order) << testing::PrintToString(c.args);
  }
}

// The limit counts tags and leaves the order alone: with Oslo and a limit of 1, all three Oslo
// entries still move to the front and one is tagged. A limit above the count tags everything
// chosen, even one too big for a 64-bit integer, and the last of two limits holds, 4 over 1.
TEST(SelectCommand, LimitCapsTheTagsOnly) {
  const struct {
    std::vector<std::string> args;
    std::vector<int> tagged;
    const char* summary;
    std::vector<int> order;
  } cases[] = {
      {{"--limit", "2"}, {1, 2}, "5 of 5 records selected, 2 tagged", {2, 4, 1, 3, 5}},
      {{"--limit=0"}, {}, "5 of 5 records selected, 0 tagged", {2, 4, 1, 3, 5}},
      {{"--limit", "9"}, {1, 2, 3, 4, 5}, "5 of 5 records selected, 5 tagged", {2, 4, 1, 3, 5}},
      {{"--limit", "99999999999999999999999"}, {1, 2, 3, 4, 5}, "5 of 5 records selected, 5 tagged", {2, 4, 1, 3, 5}},
      {{"--where", "city = Oslo", "--limit", "1"}, {1}, "3 of 5 records selected, 1 tagged", {4, 1, 3, 2, 5}},
      {{"--limit", "1", "--limit", "4"}, {1, 2, 3, 4}, "5 of 5 records selected, 4 tagged", {2, 4, 1, 3, 5}},
  };
  for (const auto& c : cases) {
    Shop shop;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--sort", "name"});
    Outcome r = shop.run(args);
    ASSERT_EQ(r.status, EXIT_DONE) << testing::PrintToString(c.args) << r.err;
    EXPECT_EQ(r.out, "mivo_select: " + shop.base + ": " + c.summary + "\n");
    EXPECT_EQ(read_file(shop.base + ".tg"), test::tag_bytes(c.tagged) + TAG_TAIL) << testing::PrintToString(c.args);
    EXPECT_EQ(shop.index_order(), c.order) << testing::PrintToString(c.args);
  }
}

// The 512-byte table can tag positions 1 to 511; tags beyond them go into an extension after it.
// 600 records give positions on both sides of that edge.
TEST(SelectCommand, TagsEveryChosenRecordUpToTheLimitBeyondTheTagTableToo) {
  TempDir dir;
  std::string base = dir.file("big");
  test::DatabaseSpec spec{.fields = {"n"}};
  for (int i = 1; i <= 600; ++i) spec.records.push_back({std::to_string(i)});
  test::write_database(base, spec);
  // Sorted by n:desc, the index names the records from the last down.
  std::vector<std::uint16_t> descending;
  for (int r = 600; r >= 1; --r) descending.push_back(static_cast<std::uint16_t>(r));
  const std::string index = test::index_bytes(descending);
  PosixFiles files;
  // One after another on the same database: each tag file is made anew, an
  // earlier one's extension is not kept.
  for (int limit : {-1, 550, 511, 0, 512}) {
    std::vector<std::string> args = {"--sort", "n:desc"};
    // -1 stands for a run without --limit, which tags all 600. 511 is the most the table holds
    // alone and 512 the least that needs the extension; 511 and 0 come after longer tag files, so
    // a stale extension would show.
    if (limit >= 0) args.insert(args.end(), {"--limit", std::to_string(limit)});
    args.push_back(base);
    std::ostringstream out, err;
    ASSERT_EQ(run_select(args, out, err, files, false), EXIT_DONE) << err.str();
    const int tagged = limit < 0 ? 600 : limit;
    EXPECT_EQ(out.str(),
              "mivo_select: " + base + ": 600 of 600 records selected, " + std::to_string(tagged) + " tagged\n");
    EXPECT_EQ(err.str(), "") << limit;
    EXPECT_EQ(read_file(base + ".x"), index) << limit;
    std::vector<int> positions;
    for (int p = 1; p <= tagged; ++p) positions.push_back(p);
    // The fixture's tag file was the table alone, 512 bytes: the first
    // extension fills the mark's place with NUL bytes, which then stay.
    EXPECT_EQ(read_file(base + ".tg"),
              tagged > 511 ? test::extended_tag_bytes(positions, index) : test::tag_bytes(positions, 536))
        << limit;
  }
}

TEST(SelectCommand, TheBytesAfterTheTableStayBeforeTheExtension) {
  Shop shop;
  // 600 entries, so that there are positions beyond the table.
  test::DatabaseSpec spec{.fields = {"n"}};
  for (int i = 1; i <= 600; ++i) spec.records.push_back({std::to_string(i)});
  test::write_database(shop.base, spec);
  write_file(shop.base + ".tg", test::tag_bytes({1}) + TAG_TAIL);
  // The values compare as numbers: of 1 to 600 this leaves 11 to 600, which is 590 records, 79
  // more than the table's 511 positions.
  Outcome r = shop.run({"--where", "n > 10"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  std::vector<int> positions;
  for (int p = 1; p <= 590; ++p) positions.push_back(p);
  // The index is read after the run because the extension belongs to the index as the run left it.
  // The tail stands between table and extension.
  EXPECT_EQ(read_file(shop.base + ".tg"), test::extended_tag_bytes(positions, read_file(shop.base + ".x"), TAG_TAIL));
}

// The two tools must agree byte for byte. mkdb tags positions 1 to 3, records A, B and C; select
// picks A, C and D, moves them to positions 1 to 3 and tags those. The records differ, but the tag
// file speaks of positions alone.
TEST(SelectCommand, TagsAsMkdbWouldForTheSamePositions) {
  TempDir dir;
  write_file(dir.file("in.csv"), "name,city\nA,Oslo\nB,Bergen\nC,Oslo\nD,Oslo\n");
  std::ostringstream out, err;
  PosixFiles files;
  ASSERT_EQ(mkdb::run_mkdb({"--tag", "1-3", dir.file("in.csv"), dir.file("made")}, out, err, files, false), 0)
      << err.str();
  ASSERT_EQ(mkdb::run_mkdb({"--tag", "none", dir.file("in.csv"), dir.file("chosen")}, out, err, files, false), 0)
      << err.str();
  ASSERT_EQ(run_select({"--where", "city = Oslo", dir.file("chosen")}, out, err, files, false), EXIT_DONE) << err.str();
  EXPECT_EQ(read_file(dir.file("chosen.tg")), read_file(dir.file("made.tg")));
}

// Record 1, Hansen, stands at positions 2 and 4, and records 4 and 5 are not listed. The tool goes
// by entries, so "2 of 4" counts entries; both chosen ones come first in their old order.
TEST(SelectCommand, AnIndexThatNamesARecordTwiceMovesBothEntries) {
  Shop shop;
  write_file(shop.base + ".x", entry(1, 2) + entry(2, 1) + entry(3, 3) + entry(4, 1));
  Outcome r = shop.run({"--where", "name = Hansen"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "mivo_select: " + shop.base + ": 2 of 4 records selected, 2 tagged\n");
  EXPECT_EQ(read_file(shop.base + ".x"), entry(2, 1) + entry(4, 1) + entry(1, 2) + entry(3, 3));
}

// An index of no bytes is not taken for damage: the run succeeds with nothing to choose from, and
// the two old tags are cleared.
TEST(SelectCommand, AnEmptyIndexGivesAnEmptyIndex) {
  Shop shop;
  write_file(shop.base + ".x", "");
  Outcome r = shop.run({"--where", "city = Oslo"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "mivo_select: " + shop.base + ": 0 of 0 records selected, 0 tagged\n");
  EXPECT_EQ(read_file(shop.base + ".x"), "");
  EXPECT_EQ(read_file(shop.base + ".tg"), test::tag_bytes({}) + TAG_TAIL);
}

TEST(SelectCommand, PrintWritesTheChosenRecordsAsCsvAndChangesNoFile) {
  Shop shop;
  const auto before = shop.files();
  Outcome r = shop.run({"--where", "city = Oslo", "--sort", "name", "--print"});
  ASSERT_EQ(r.status, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out,
            "name,first name,city,balance\n"
            "Dahl,Di,Oslo,1000\n"
            "Hansen,Ann,Oslo,120.50\n"
            "Lie,\"Cy, Jr\",Oslo,9\n");
  EXPECT_EQ(r.err, "");
  // The comparison covers the whole folder, so it also shows that the index kept its old order in
  // spite of --sort, and the tags their positions.
  EXPECT_EQ(shop.files(), before);

  Outcome none = shop.run({"--where", "city = Paris", "--print"});
  ASSERT_EQ(none.status, EXIT_DONE) << none.err;
  EXPECT_EQ(none.out, "name,first name,city,balance\n");
}

// Plain output gets the stored bytes, so that another program reads the true values. On a terminal
// ESC and BEL would act as commands and are shown as \x1B and \x07. The lone byte E9 is not UTF-8
// and is escaped there too, while C3 A9, a whole UTF-8 character, goes through as it is.
TEST(SelectCommand, PrintGivesTheValuesOwnBytesUnlessOutputIsATerminal) {
  TempDir dir;
  std::string base = dir.file("raw");
  test::write_database(base, {.fields = {"name", "note"},
                              .records = {{"Ann", "\x1B]0;owned\x07 red \x1B[31mX"}, {"Bo", "caf\xE9 \xC3\xA9"}}});
  PosixFiles files;
  for (bool terminal : {false, true}) {
    std::ostringstream out, err;
    ASSERT_EQ(run_select({"--print", base}, out, err, files, terminal), EXIT_DONE) << err.str();
    EXPECT_EQ(out.str(), terminal ? "name,note\nAnn,\\x1B]0;owned\\x07 red \\x1B[31mX\nBo,caf\\xE9 \xC3\xA9\n"
                                  : "name,note\nAnn,\x1B]0;owned\x07 red \x1B[31mX\nBo,caf\xE9 \xC3\xA9\n");
  }
}

TEST(SelectCommand, AFailedWriteOfTheCsvIsAFailure) {
  Shop shop;
  std::ostringstream out, err;
  // With badbit set the stream takes no output from the start, much as when a disk is full. The
  // tool has to look at the stream's state to notice this and report it.
  out.setstate(std::ios::badbit);
  PosixFiles files;
  EXPECT_EQ(run_select({"--print", shop.base}, out, err, files, false), EXIT_REFUSED);
  EXPECT_EQ(err.str(), "mivo_select: cannot write the records to standard output\n");
}

// Damaged files give EXIT_REFUSED, mistakes in the arguments EXIT_USAGE. Two kinds of case show
// the order of work: a malformed expression is told even with the .db file gone, so it is parsed
// before the database is opened, while an unknown field can be told only with the database's own
// list of fields.
TEST(SelectCommand, RefusalsLeaveTheFilesAsTheyWere) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    void (*spoil)(const std::string& base);
    int status;
    std::string err;  // "%" stands for the database's name
  } cases[] = {
      {"no .db", {}, [](const std::string& b) { std::filesystem::remove(b + ".db"); }, EXIT_REFUSED,
       "mivo_select: %.db: could not open database: No such file or directory\n"},
      {"short header", {}, [](const std::string& b) { write_file(b + ".db", std::string(1000, 'x')); }, EXIT_REFUSED,
       "mivo_select: %.db: corrupt database\n"},
      {"no .x", {}, [](const std::string& b) { std::filesystem::remove(b + ".x"); }, EXIT_REFUSED,
       "mivo_select: %.x: missing index: No such file or directory\n"},
      {"no .tg", {}, [](const std::string& b) { std::filesystem::remove(b + ".tg"); }, EXIT_REFUSED,
       "mivo_select: %.tg: missing tag file: No such file or directory\n"},
      {"short .tg", {}, [](const std::string& b) { write_file(b + ".tg", std::string(511, '\1')); }, EXIT_REFUSED,
       "mivo_select: %.tg: invalid tag file: shorter than 512 bytes\n"},
      {"broken entry", {}, [](const std::string& b) { write_file(b + ".x", entry(1, 1) + entry(2, 2).substr(0, 31)); },
       EXIT_REFUSED, "mivo_select: %: Index read error: the index ends inside entry 2\n"},
      {"record beyond the file", {}, [](const std::string& b) { write_file(b + ".x", entry(1, 1) + entry(2, 9)); },
       EXIT_REFUSED,
       "mivo_select: %: Database read error: index entry 2 names record 9, which %.db does not hold whole\n"},
      {"record 0, the header block", {"--print"},
       [](const std::string& b) { write_file(b + ".x", entry(1, 1) + entry(2, 0) + entry(3, 2)); }, EXIT_REFUSED,
       "mivo_select: %: Database read error: index entry 2 names record 0, the header block of %.db, which is no "
       "record\n"},
      {"more entries than a database can number", {},
       [](const std::string& b) { write_file(b + ".x", std::string((RECORDS_MAX + 1) * INDEX_ENTRY_BYTES, '\1')); },
       EXIT_REFUSED,
       "mivo_select: %: the index holds more than 65535 entries, more than a database can number; a database "
       "holds at most 65535 records\n"},
      {"unknown field", {"--where", "citty = Oslo"}, nullptr, EXIT_USAGE,
       "mivo_select: --where: unknown field citty; the fields of % are name, [first name], city, balance\n"},
      {"unknown sort field", {"--sort", "[first  name]:desc"}, nullptr, EXIT_USAGE,
       "mivo_select: --sort: unknown field [first  name]; the fields of % are name, [first name], city, balance\n"},
      {"field names are exact", {"--where", "City = Oslo"}, nullptr, EXIT_USAGE,
       "mivo_select: --where: unknown field City; the fields of % are name, [first name], city, balance\n"},
      {"syntax", {"--where", "city = Oslo or"}, nullptr, EXIT_USAGE,
       "mivo_select: --where, at the end: expected a field name\n"
       "  city = Oslo or\n"
       "                ^\n"},
      {"syntax before the database is opened", {"--where", "city Oslo"},
       [](const std::string& b) { std::filesystem::remove(b + ".db"); }, EXIT_USAGE,
       "mivo_select: --where, character 6: expected an operator: = != < <= > >= ~ !~\n"
       "  city Oslo\n"
       "       ^\n"},
      {"sort key", {"--sort", "name:up"}, nullptr, EXIT_USAGE,
       "mivo_select: --sort, character 6: expected desc after :\n"
       "  name:up\n"
       "       ^\n"},
      {"unknown option", {"--whre", "x"}, nullptr, EXIT_USAGE,
       "mivo_select: unknown option --whre\n" + USAGE + "\n"},
      {"option before the name", {"--sort"}, nullptr, EXIT_USAGE,  // the name is taken as the sort key
       "mivo_select: no database named\n" + USAGE + "\n"},
      {"bad limit", {"--limit", "-1"}, nullptr, EXIT_USAGE,
       "mivo_select: --limit takes a number of records, not -1\n" + USAGE + "\n"},
  };
  for (const auto& c : cases) {
    Shop shop;
    // The damage is done before the snapshot, so the comparison below is with the damaged files. A
    // null spoil leaves the shop whole.
    if (c.spoil) c.spoil(shop.base);
    const auto before = shop.files();
    Outcome r = shop.run(c.args);
    EXPECT_EQ(r.status, c.status) << c.what;
    std::string expected = c.err;
    // Puts the database's path in place of each "%". The search starts again from the beginning
    // every time, so the loop counts on the path holding no "%" itself.
    for (std::size_t at; (at = expected.find('%')) != std::string::npos;) expected.replace(at, 1, shop.base);
    EXPECT_EQ(r.err, expected) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(shop.files(), before) << c.what;
  }
}

TEST(SelectCommand, AHugeIndexIsRefusedWithoutBeingReadWhole) {
  Shop shop;
  // 3 GB, sparse: reading it whole would take minutes and gigabytes.
  ASSERT_EQ(::truncate((shop.base + ".x").c_str(), 3000000000L), 0);
  // 3,000,000,000 bytes are 93,750,000 entries of 32 bytes, against a limit of 65535, so the tool
  // must give up long before the end. The steady clock is not moved by changes of the system time.
  auto start = std::chrono::steady_clock::now();
  Outcome r = shop.run({});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_select: " + shop.base + ": the index holds more than 65535 entries, more than a database "
                   "can number; a database holds at most 65535 records\n");
}

// --help is answered in spite of the incomplete expression "x" before it, but a bad --dates value
// before it is refused. After "--" even "--help" is a database's name, so the refusal is then
// about the file --help.db.
TEST(SelectCommand, UsageHelpAndVersion) {
  PosixFiles files;
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--help"}, EXIT_DONE, HELP, ""},
      {{"-h"}, EXIT_DONE, HELP, ""},
      {{"--where", "x", "--help", "db"}, EXIT_DONE, HELP, ""},
      {{"--dates", "ymd", "--help"}, EXIT_USAGE, "",
       "mivo_select: --dates takes iso, dmy or mdy, not ymd\n" + USAGE + "\n"},
      {{"--dates=dmy", "--limit", "\x1b[2J", "db"}, EXIT_USAGE, "",
       "mivo_select: --limit takes a number of records, not \\x1B[2J\n" + USAGE + "\n"},
      {{"--version"}, EXIT_DONE, "mivo_select " MIVO_VERSION "\n", ""},
      {{}, EXIT_USAGE, "", "mivo_select: no database named\n" + USAGE + "\n"},
      {{"a", "b"}, EXIT_USAGE, "", "mivo_select: more than one database named\n" + USAGE + "\n"},
      {{"--where"}, EXIT_USAGE, "", "mivo_select: --where needs a value\n" + USAGE + "\n"},
      {{"-x", "db"}, EXIT_USAGE, "", "mivo_select: unknown option -x\n" + USAGE + "\n"},
      {{"--", "--help"}, EXIT_REFUSED, "", "mivo_select: --help.db: could not open database: No such file or directory\n"},  // a database's name
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(run_select(c.args, out, err, files, false), c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(out.str(), c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), c.err) << testing::PrintToString(c.args);
  }
}

// Messages repeat text from the command line, so control bytes in expressions, field names and
// file names have to be shown as \x1B or \x07 instead of reaching the terminal.
TEST(SelectCommand, MessagesShowDataSafelyAndPointAtTheCharacter) {
  Shop shop;
  // The caret counts characters as shown: one for a UTF-8 character, four for an escaped byte.
  Outcome r = shop.run({"--where", "city = \"\xC3\x85lesund\" \x1B[31m"});
  // Counting the c of city as 1, the opening quote is 8, the two-byte letter after it 9, the
  // closing quote 16 and the ESC byte 18. The caret stands after the 2 blanks of indent and 17
  // cells.
  EXPECT_EQ(r.status, EXIT_USAGE);
  EXPECT_EQ(r.err,
            "mivo_select: --where, character 18: expected and, or or the end\n"
            "  city = \"\xC3\x85lesund\" \\x1B[31m\n"
            "                   ^\n");
  // Characters are clusters, and the caret stands under its character in the
  // cells the line takes: two for a wide character, a syllable, an emoji sequence.
  Outcome wide = shop.run({"--where", "city = \u65E5\u0915\u093F\U0001F469\u200D\U0001F4BB e\u0301 x"});
  // The bare word ends at the blank, character 11, so the accented e is character 12, where "and",
  // "or" or the end should be. Before the caret come 2 cells of indent, 7 for "city = ", 2 for
  // each of three wide clusters and 1 for the blank: 16 in all.
  EXPECT_EQ(wide.status, EXIT_USAGE);
  EXPECT_EQ(wide.err,
            "mivo_select: --where, character 12: expected and, or or the end\n"
            "  city = \u65E5\u0915\u093F\U0001F469\u200D\U0001F4BB e\u0301 x\n"
            "                ^\n");
  Outcome field = shop.run({"--where", "[a\x07] = 1"});
  EXPECT_EQ(field.err, "mivo_select: --where: unknown field [a\\x07]; the fields of " + shop.base +
                           " are name, [first name], city, balance\n");
  std::string messy = shop.dir.file("b\x1B[2J");
  std::ostringstream out, err;
  EXPECT_EQ(run_select({messy}, out, err, shop.real, false), EXIT_REFUSED);
  EXPECT_EQ(err.str(),
            "mivo_select: " + shop.dir.file("b\\x1B[2J") + ".db: could not open database: No such file or directory\n");
}

// Here the name goes to standard output, and its form depends on the flag: a program reading the
// summary gets the name's real bytes, a terminal the escaped ones.
TEST(SelectCommand, ASummaryForATerminalShowsTheNameSafely) {
  TempDir dir;
  std::string base = dir.file("odd\x1B[2Jname");
  test::write_database(base, {.fields = {"n"}, .records = {{"1"}}});
  PosixFiles files;
  for (bool terminal : {false, true}) {
    std::ostringstream out, err;
    ASSERT_EQ(run_select({base}, out, err, files, terminal), EXIT_DONE) << err.str();
    EXPECT_EQ(out.str(), "mivo_select: " + (terminal ? dir.file("odd\\x1B[2Jname") : base) +
                             ": 1 of 1 records selected, 1 tagged\n");
  }
}

// The change is made by the rename that gives the new tag file the name .tg+. A failure up to and
// including that rename has to leave the old files as they were and no temporary ones beside them.
TEST(SelectCommand, FailedWritesLeaveTheDatabaseAsItWas) {
  using test::FileOp;
  const struct {
    FileOp op;
    int call;
    const char* file;  // the file the failing call is about
    const char* message;
  } cases[] = {
      {FileOp::create, 1, "shop.x", "cannot create %.x+: injected failure"},
      {FileOp::copy_mode, 1, "shop.x", "cannot create %.x+: injected failure"},
      {FileOp::create, 1, "shop.tg", "cannot create %.tg+.tmp: injected failure"},
      {FileOp::write, 1, "shop.x", "cannot write %.x+: injected failure"},
      {FileOp::write, 1, "shop.tg", "cannot write %.tg+.tmp: injected failure"},
      // The reads of the tag file after those that opened the database: the
      // table and the bytes after it, then the end of the file.
      {FileOp::read, 4, "shop.tg", "cannot read %.tg: injected failure"},
      {FileOp::read, 5, "shop.tg", "cannot read %.tg: injected failure"},
      {FileOp::sync, 1, "shop.x", "cannot write %.x+: injected failure"},
      {FileOp::close, 1, "shop.tg+.tmp", "cannot write %.tg+.tmp: injected failure"},
      {FileOp::sync_folder, 1, "shop", "cannot sync the folder of %.tg+: injected failure"},
      {FileOp::rename, 1, "shop.tg+.tmp", "cannot rename %.tg+.tmp to %.tg+: injected failure"},
  };
  for (const auto& c : cases) {
    Shop shop;
    const auto before = shop.files();
    PosixFiles real;
    test::FaultyFiles files(real);
    // The name is matched as a beginning: with "shop.x" the creation of shop.x+ fails, and with
    // "shop.tg" that of shop.tg+.tmp.
    files.only_for(shop.dir.file(c.file));
    files.fail(c.op, c.call);
    Outcome r = shop.run_with(files, {"--where", "city = Oslo"});
    std::string what = std::string(test::file_op_name(c.op)) + " " + std::to_string(c.call) + " of " + c.file;
    // Makes sure the injected failure was reached. With a call number past the last real call the
    // run would succeed, and the checks below would say nothing about the failure named in the
    // case.
    ASSERT_TRUE(files.failed()) << what;
    EXPECT_EQ(r.status, EXIT_REFUSED) << what;
    std::string expected = std::string("mivo_select: %: ") + c.message + "; the database is as it was\n";
    for (std::size_t at; (at = expected.find('%')) != std::string::npos;) expected.replace(at, 1, shop.base);
    EXPECT_EQ(r.err, expected) << what;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(shop.files(), before) << what;
  }
}

// Once the new tag file has the name shop.tg+ the change counts as made. The renames that follow,
// .x+ to .x and .tg+ to .tg, put the files in place, so a failure there is reported but the new
// selection remains.
TEST(SelectCommand, ARenameFailingAfterTheChangeLeavesTheNewSelectionForTheNextRunToPutInPlace) {
  // The renames of the new files into place, after the one that makes the
  // change (the second of those whose old name begins "shop.tg+").
  const std::pair<const char*, int> renames[] = {{"shop.x+", 1}, {"shop.tg+", 2}};
  for (const auto& [file, nth] : renames) {
    Shop shop;
    PosixFiles real;
    test::FaultyFiles files(real);
    files.only_for(shop.dir.file(file));
    files.fail(test::FileOp::rename, nth);
    Outcome r = shop.run_with(files, {"--where", "city = Oslo"});
    EXPECT_EQ(r.status, EXIT_REFUSED) << file;
    const std::string from = shop.dir.file(file);
    EXPECT_EQ(r.err, "mivo_select: " + shop.base + ": cannot rename " + from + " to " +
                         from.substr(0, from.size() - 1) +
                         ": injected failure; the change is made all the same, and the next run of mivo_mkdb or "
                         "mivo_select puts its files in place\n")
        << file;
    // Every reader finds the new selection: Oslo's three first, and tagged.
    std::ostringstream out, err;
    EXPECT_EQ(run_select({"--print", shop.base}, out, err, real, false), EXIT_DONE) << err.str();
    EXPECT_EQ(out.str(), "name,first name,city,balance\nDahl,Di,Oslo,1000\nHansen,Ann,Oslo,120.50\n"
                         "Lie,\"Cy, Jr\",Oslo,9\nBerg,Bo,Bergen,-3\nMoen,Ed,Tromso,\n")
        << file;
    // The next run puts the files in place first, and starts from them.
    Outcome next = shop.run({"--where", "city = Tromso"});
    EXPECT_EQ(next.status, EXIT_DONE) << next.err;
    // Tromso's record 5 moves ahead of the pending order 4, 1, 3, 2, 5 and gives 5, 4, 1, 3, 2.
    // Had the run started from the old index, it would be 5, 2, 4, 1, 3.
    EXPECT_EQ(shop.index_order(), (std::vector<int>{5, 4, 1, 3, 2})) << file;
    EXPECT_EQ(read_file(shop.base + ".tg"), test::tag_bytes({1}) + TAG_TAIL) << file;
    for (const char* left : {"shop.x+", "shop.tg+"}) EXPECT_FALSE(test::file_exists(shop.dir.file(left))) << left;
  }
}

TEST(SelectCommand, AFolderThatCannotBeSyncedOnceTheChangeIsMadeIsSaid) {
  Shop shop;
  PosixFiles real;
  test::FaultyFiles files(real);
  // The second sync of the folder comes after the renames into place; the first is the one whose
  // failure leaves the database as it was. The run reports failure although the files hold the new
  // selection, because renames not yet synced can be lost in a crash.
  files.fail(test::FileOp::sync_folder, 2);
  Outcome r = shop.run_with(files, {"--where", "city = Oslo"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_select: " + shop.base +
                       ": the new files are in place, but their folder could not be synced to the disk: "
                       "injected failure\n");
  EXPECT_EQ(shop.index_order(), (std::vector<int>{4, 1, 3, 2, 5}));
  EXPECT_EQ(read_file(shop.base + ".tg"), test::tag_bytes({1, 2, 3}) + TAG_TAIL);
}

TEST(SelectCommand, TheNewFilesKeepTheModesOfTheOldOnes) {
  Shop shop;
  ASSERT_EQ(::chmod((shop.base + ".x").c_str(), 0600), 0);
  ASSERT_EQ(::chmod((shop.base + ".tg").c_str(), 0640), 0);
  // The Oslo selection changes the order of the index, so both files are written anew. With an
  // unchanged order .x would keep its mode merely by being left alone.
  ASSERT_EQ(shop.run({"--where", "city = Oslo"}).status, EXIT_DONE);
  struct stat x {}, tg {};
  ASSERT_EQ(::stat((shop.base + ".x").c_str(), &x), 0);
  ASSERT_EQ(::stat((shop.base + ".tg").c_str(), &tg), 0);
  EXPECT_EQ(x.st_mode & 07777, 0600u);
  EXPECT_EQ(tg.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace mivo::select
