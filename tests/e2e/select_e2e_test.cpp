// The real mivo_select: run from a script with no terminal, its exit codes and messages, and its CSV on a terminal.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "demo_folder.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::read_file;
using test::shell_quote;

// The same split as for mivo_report: out is what came through the pipe, err is read back from a
// file once the run has ended.
struct SelectRun {
  int status;
  std::string out;
  std::string err;
};

// Runs mivo_select in the folder as a script would: only PATH in the
// environment (no TERM, no HOME), standard input closed, standard output a pipe.
SelectRun select_in(const std::string& folder, const std::vector<std::string>& args) {
  // The shell opens this path after its cd, while read_file opens it from the test's own
  // directory. Both reach the same file because the callers pass absolute folders; a relative one
  // would break this.
  const std::string errors = folder + "/select.err";
  std::string command =
      "cd " + shell_quote(folder) + " && env -i PATH=/usr/bin:/bin " + shell_quote(MIVO_SELECT_BINARY);
  for (const std::string& a : args) command += " " + shell_quote(a);
  command += " <&- 2>" + shell_quote(errors);
  test::CommandResult r = test::run_shell(command);
  return {r.status, r.output, read_file(errors)};
}
// Lets the demo tests pass their folder object; the films tests, which have no DemoFolder, call
// the form with a path.
SelectRun select_in(const test::DemoFolder& demo, const std::vector<std::string>& args) {
  return select_in(demo.file(""), args);
}

// The header and the nine records, used both as a whole output and as the beginning of a longer
// one, so it must end with its line break.
const std::string ELMBRIDGE_BY_NAME =
    "name,first name,street,city,phone,balance\n"
    "Abernethy,Clara,14 Willow Row,Elmbridge,555-0101,1250.00\n"
    "Cresswell,Hanna,71 Bridge End,Elmbridge,555-0127,1890.00\n"
    "Eastlake,Priya,21 Orchard Way,Elmbridge,555-0105,87.20\n"
    "Fenwick,Arlo,12 Meadow Bank,Elmbridge,555-0130,720.80\n"
    "Jessop,Anselm,4 Linden Court,Elmbridge,555-0110,12.30\n"
    "Kershaw,Odile,4 Gate House Yard,Elmbridge,555-0135,-210.40\n"
    "O'Rourke,Delphine,17 Market Place,Elmbridge,555-0115,230.40\n"
    "Pickering,Lucan,25 Dyer Street,Elmbridge,555-0140,2200.00\n"
    "Thistlewood,Marius,102 High Street,Elmbridge,555-0120,640.25\n";

// The same selection is run twice, first with --print to see the records and then without it to
// see what is written to the index and the tag table. The database file itself must keep its bytes
// through both.
TEST(SelectE2E, TheCustomersOfOneCityByNameFromAScript) {
  test::DemoFolder demo;
  const std::string database = read_file(demo.file("demo.db"));
  // mivo_mkdb's generation mark, after the tag table.
  const std::string tag_tail = read_file(demo.file("demo.tg")).substr(512);
  SelectRun printed = select_in(demo, {"--where", "city = Elmbridge", "--sort", "name", "--print", "demo"});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, ELMBRIDGE_BY_NAME);
  EXPECT_EQ(printed.err, "");

  SelectRun chosen = select_in(demo, {"--where", "city = Elmbridge", "--sort", "name", "demo"});
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.out, "mivo_select: demo: 9 of 40 records selected, 9 tagged\n");
  EXPECT_EQ(chosen.err, "");
  // Abernethy is record 1 and Thistlewood record 20; the other 31 follow in their old order, 2 first.
  const std::string index = read_file(demo.file("demo.x"));
  // The index holds one 32-byte entry for each of the 40 records, 1280 bytes in all. The size is
  // asserted first because substr throws when its start lies past the end.
  ASSERT_EQ(index.size(), 40u * 32);
  // The last two bytes of an entry are the record number, low byte first: 01 00 is record 1. The
  // explicit length 2 keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(index.substr(30, 2), std::string("\x01\x00", 2));
  // The ninth entry starts at 8 * 32 = 256, so its number is at 286; hexadecimal 14 is record 20.
  EXPECT_EQ(index.substr(8 * 32 + 30, 2), std::string("\x14\x00", 2));
  // The tenth entry is the first one that was not selected.
  EXPECT_EQ(index.substr(9 * 32 + 30, 2), std::string("\x02\x00", 2));
  // Tags go by place in the index and not by record number: Thistlewood is record 20 but has tag
  // 9. What follows the 512 bytes of the table must be kept as it was.
  EXPECT_EQ(read_file(demo.file("demo.tg")), test::tag_bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}) + tag_tail);
  EXPECT_EQ(read_file(demo.file("demo.db")), database);

  // The new index order is what the next run starts from: the nine come first.
  SelectRun all = select_in(demo, {"--print", "demo"});
  // No condition is given here, so the order can come from nothing but the index the last run
  // stored. The comparison stops after the nine; the other records follow them.
  EXPECT_EQ(all.out.substr(0, ELMBRIDGE_BY_NAME.size()), ELMBRIDGE_BY_NAME);
}

TEST(SelectE2E, WhatItPrintsMakesTheSameRecordsAgain) {
  test::DemoFolder demo;
  // Baxendale meets both conditions and must come out once. The order is that of numbers: -300.00
  // ends the list, whereas as texts, from the greatest, it would stand before -210.40.
  SelectRun printed =
      select_in(demo, {"--where", "balance < 0 or street ~ \",\"", "--sort", "balance:desc", "--print", "demo"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  // The streets with a comma, then the negative balances, by balance from the greatest.
  EXPECT_EQ(printed.out,
            "name,first name,street,city,phone,balance\n"
            "Vickery,Elias,\"Unit 4, Dockside Works\",Harwell Bay,555-0122,3875.00\n"
            "Lockhart,Edwin,\"Flat 5, 19 Kings Parade\",Northwick,555-0112,2045.10\n"
            "Fairbairn,Jonah,\"The \"\"Old Forge\"\", Lower Green\",Ashford Vale,555-0106,1500.00\n"
            "Glendinning,Yara,\"Rose Cottage, Back Lane\",Ashford Vale,555-0131,150.00\n"
            "Maclaren,Sunniva,2 Beacon Hill,Harwell Bay,555-0113,-7.85\n"
            "Ellery,Margit,46 Cooper Road,Stonemoor,555-0129,-15.00\n"
            "Baxendale,Tomas,\"3 Mill Lane, Flat 2\",Northwick,555-0102,-42.50\n"
            "Yardley,Rufus,58 Cedar Avenue,Stonemoor,555-0124,-64.10\n"
            "Gillespie,Maren,52 Quarry Road,Northwick,555-0107,-120.00\n"
            "Kershaw,Odile,4 Gate House Yard,Elmbridge,555-0135,-210.40\n"
            "Ravensworth,Caspar,5 Sawmill Row,Northwick,555-0118,-300.00\n");
  // The output holds fields with commas and doubled quotation marks, so making a database from it
  // and printing that one again shows that the quoting is read back without loss. The second print
  // has no sort: it relies on the new database keeping the order of the CSV rows.
  test::write_file(demo.file("chosen.csv"), printed.out);
  test::CommandResult made = test::run_shell(shell_quote(MIVO_MKDB_BINARY) + " " +
                                             shell_quote(demo.file("chosen.csv")) + " " +
                                             shell_quote(demo.file("again")) + " 2>&1");
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(select_in(demo, {"--print", "again"}).out, printed.out);
}

// A folder with the database "films", made by the real mivo_mkdb from a CSV
// file of release dates in several forms, some of them not dates.
struct Films {
  // The folder is the last member yet can be used here, since members are built before the
  // constructor's body runs. The check below is EXPECT_ because ASSERT_ cannot be used in a
  // constructor.
  Films() {
    test::write_file(dir.file("films.csv"),
                     "title,release\n"
                     "Alpha,2010-12-31\n"
                     "Bravo,2011-01-01\n"
                     "Charlie,17/07/2002\n"
                     "Delta,2010\n"
                     "Echo,unknown\n"
                     "Foxtrot,2010-01-01\n"
                     "Golf,2024-06-30\n"
                     "Hotel,2024-07-01\n"
                     "India,\n"
                     "Juliet,2002-07-17\n"
                     "Kilo,7/17/2002\n"
                     "Lima,2023-02-30\n"
                     "Mike,1/6/2024\n");
    test::CommandResult made = test::run_shell("cd " + shell_quote(dir.path().string()) + " && " +
                                               shell_quote(MIVO_MKDB_BINARY) + " films.csv films 2>&1");
    EXPECT_EQ(made.status, 0) << made.output;
  }

  // The titles of the records that mivo_select --print writes, in its order.
  std::vector<std::string> printed(std::vector<std::string> args) const {
    // args is taken by value, so the fixed words are added to a copy and a case's own list stays
    // as written for the failure message.
    args.insert(args.end(), {"--print", "films"});
    SelectRun r = select_in(dir.path().string(), args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::istringstream rows(r.out);
    std::string row;
    // The first row is the header. It is taken off here and checked, so that it does not end up
    // among the titles.
    std::getline(rows, row);
    EXPECT_EQ(row, "title,release");
    std::vector<std::string> titles;
    while (std::getline(rows, row)) titles.push_back(row.substr(0, row.find(',')));
    // Cutting each row at its first comma is enough because no title in the list holds a comma or
    // a quotation mark.
    return titles;
  }

  test::TempDir dir;
};

// The thirteen records mix full dates, a bare year, an empty field and texts that look like dates.
// Which of them count as dates changes with --dates, so the same condition is tried under several
// orders: Charlie's 17/07/2002 is a date under dmy, Kilo's 7/17/2002 under mdy.
TEST(SelectE2E, DatesCompareAndSortByTheirDays) {
  Films films;
  using Titles = std::vector<std::string>;
  // Some results worth tracing: Golf, 2024-06-30, is within "<= 2024-06" and Hotel, a day later,
  // is not. 17.07.2002 finds nothing under mdy, as there is no month 17. Delta sorts first because
  // its bare 2010 is a number. Among the texts Mike's 1/6/2024 precedes Charlie's 17/07/2002,
  // since "/" is a lower byte than "7".
  const struct {
    std::vector<std::string> args;
    // The order counts, even for a condition without --sort, where the titles must come in index
    // order, here that of the CSV file.
    Titles titles;
  } cases[] = {
      // A year stands for the whole year; what is not a date compares as a
      // text (the invalid 2023-02-30, unknown, and 7/17/2002 without --dates).
      {{"--where", "release > 2010"}, {"Bravo", "Echo", "Golf", "Hotel", "Kilo", "Lima"}},
      {{"--where", "release = 2010"}, {"Alpha", "Delta", "Foxtrot"}},
      {{"--where", "release != 2010"},
       {"Bravo", "Charlie", "Echo", "Golf", "Hotel", "India", "Juliet", "Kilo", "Lima", "Mike"}},
      // A month, at both of its edges.
      {{"--where", "release >= 2011 and release <= 2024-06"}, {"Bravo", "Golf", "Lima"}},
      // The order of the days and months of the dates with the year last.
      {{"--dates", "dmy", "--where", "release = 2002-07-17"}, {"Charlie", "Juliet"}},
      {{"--dates", "mdy", "--where", "release = 17.07.2002"}, {}},
      {{"--dates", "mdy", "--where", "release = 2002-07-17"}, {"Juliet", "Kilo"}},
      {{"--dates", "dmy", "--where", "release < 2003"}, {"Charlie", "India", "Juliet"}},
      // Numbers, then dates from the oldest, then texts by their bytes; equal
      // days keep their index order, in either direction.
      {{"--sort", "release"},
       {"Delta", "Juliet", "Foxtrot", "Alpha", "Bravo", "Golf", "Hotel", "India", "Mike", "Charlie", "Lima", "Kilo",
        "Echo"}},
      {{"--dates", "dmy", "--sort", "release"},
       {"Delta", "Charlie", "Juliet", "Foxtrot", "Alpha", "Bravo", "Mike", "Golf", "Hotel", "India", "Lima", "Kilo",
        "Echo"}},
      {{"--dates=dmy", "--sort", "release:desc"},
       {"Echo", "Kilo", "Lima", "India", "Hotel", "Golf", "Mike", "Bravo", "Alpha", "Foxtrot", "Charlie", "Juliet",
        "Delta"}},
      {{"--dates", "mdy", "--sort", "release"},
       {"Delta", "Juliet", "Kilo", "Foxtrot", "Alpha", "Bravo", "Mike", "Golf", "Hotel", "India", "Charlie", "Lima",
        "Echo"}},
      {{"--dates", "iso", "--sort", "release", "--where", "release ~ 2002"}, {"Juliet", "Charlie", "Kilo"}},
  };
  // Each case runs on the same database, with --print, which leaves the index alone; otherwise the
  // order of equal days would depend on the cases before.
  for (const auto& c : cases) EXPECT_EQ(films.printed(c.args), c.titles) << testing::PrintToString(c.args);

  // Without --print the chosen records come first in the index, tagged.
  SelectRun chosen = select_in(films.dir.path().string(),
                               {"--dates", "dmy", "--where", "release = 2002", "--sort", "release:desc", "films"});
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  // Charlie and Juliet fall on the same day in 2002. Kilo's 7/17/2002 is no date under dmy and
  // stays out.
  EXPECT_EQ(chosen.out, "mivo_select: films: 2 of 13 records selected, 2 tagged\n");
  // Two records were chosen, so places 1 and 2 are tagged. Just the table is compared, without the
  // bytes after it.
  EXPECT_EQ(read_file(films.dir.file("films.tg")).substr(0, 512), test::tag_bytes({1, 2}));
  // Charlie stays ahead of Juliet although the sort was descending, because equal days keep their
  // index order. The eleven others follow in the order they had before.
  EXPECT_EQ(films.printed({}), (Titles{"Charlie", "Juliet", "Alpha", "Bravo", "Delta", "Echo", "Foxtrot", "Golf",
                                       "Hotel", "India", "Kilo", "Lima", "Mike"}));

  // A wrong word for --dates is an error of the command line: status 2, with the reason and then
  // the usage on standard error, and nothing on standard output.
  SelectRun wrong = select_in(films.dir.path().string(), {"--dates", "ymd", "films"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "mivo_select: --dates takes iso, dmy or mdy, not ymd\n"
            "Usage: mivo_select [--where EXPR]... [--sort KEY]... [--dates dmy|mdy] [--limit N] [--print] database\n");
}

TEST(SelectE2E, ExitCodesAndMessages) {
  test::DemoFolder demo;
  // Status 2 marks words that cannot be understood, including a sort field the database does not
  // have, and status 1 a database that cannot be opened. In the first message the caret stands
  // right behind the last word, where the missing field name was expected. A field name with a
  // blank is listed in brackets.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--version"}, 0, "mivo_select " MIVO_VERSION "\n", ""},
      {{"--where", "city = Elmbridge and", "demo"}, 2, "",
       "mivo_select: --where, at the end: expected a field name\n"
       "  city = Elmbridge and\n"
       "                      ^\n"},
      {{"--sort", "town", "demo"}, 2, "",
       "mivo_select: --sort: unknown field town; the fields of demo are name, [first name], street, city, phone, "
       "balance\n"},
      {{"nowhere"}, 1, "", "mivo_select: nowhere.db: could not open database: No such file or directory\n"},
      {{"--limit", "ten", "demo"}, 2, "",
       "mivo_select: --limit takes a number of records, not ten\n"
       "Usage: mivo_select [--where EXPR]... [--sort KEY]... [--dates dmy|mdy] [--limit N] [--print] database\n"},
  };
  for (const auto& c : cases) {
    SelectRun r = select_in(demo, c.args);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
  }
  // Help is kept out of the table because just its first line is compared. If there were no line
  // break, find would give npos, adding 1 would make it 0, and the empty text would fail the
  // check.
  SelectRun help = select_in(demo, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, help.out.find('\n') + 1),
            "Usage: mivo_select [--where EXPR]... [--sort KEY]... [--dates dmy|mdy] [--limit N] [--print] database\n");
}

TEST(SelectE2E, OnATerminalThePrintedControlBytesShowEscaped) {
  test::TempDir dir;
  // The database is written directly, with raw escape bytes in one note and the UTF-8 bytes of a
  // non-ASCII letter in the other, to tell what must be escaped from what must not.
  test::write_database(dir.file("raw"),
                       {.fields = {"name", "note"},
                        .records = {{"Ann", "before\x1b[2J\x1b[31mafter"}, {"Bo", "\xc3\x85lesund"}}});
  test::TmuxSession tmux;
  tmux.start({MIVO_SELECT_BINARY, "--print", "raw"}, dir.path().string(), dir.file("err"), dir.file("rc"));
  ASSERT_EQ(test::wait_for_file(dir.file("rc")), "0\n");
  // "Bo," begins the last record, so once it shows, the rows above it have been drawn as well.
  ASSERT_TRUE(tmux.wait_for_text("Bo,")) << tmux.last_capture();
  const std::string screen = tmux.capture(true);
  // The header still on the top row shows that the clear-screen sequence in the data had no
  // effect. The blank at the end of the expected text checks that nothing follows it.
  EXPECT_EQ(test::TmuxSession::row(screen, 0).substr(0, 10), "name,note ");
  // The escape byte counts as four characters on the screen, so the text is 30 characters long and
  // the blank after it makes 31.
  EXPECT_EQ(test::TmuxSession::row(tmux.last_capture(), 1).substr(0, 31), "Ann,before\\x1B[2J\\x1B[31mafter ");
  // The letter from outside ASCII comes through as its two bytes, not escaped: 3 + 2 + 6 bytes and
  // the blank make 12.
  EXPECT_EQ(test::TmuxSession::row(tmux.last_capture(), 2).substr(0, 12), "Bo,\xc3\x85lesund ");
  EXPECT_EQ(screen.find("\x1b[31m"), std::string::npos) << "the red the data asks for reached the terminal";
}

}  // namespace
}  // namespace mivo
