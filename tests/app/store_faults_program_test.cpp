// Tests of the whole program when the disk fails or the process ends while sheets or a report are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/faulty_files.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::FileOp;
using test::Program;
using test::sheet_block;

const std::string ALPHA = sheet_block("Alpha", {4, 72, 0, 60, 0}, {{0, 0, 0, 5, 24, "alpha"}});
const std::string OLD_DEFAULT = sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 0, 3, 24, "old"}});
const std::string BETA = sheet_block("Beta", {0, 80, 2, 20, 0}, {{5, 3, 0, 4, 24, "beta"}});
const std::string BEFORE = ALPHA + OLD_DEFAULT + BETA;

// One session: a literal "new" on the default sheet, Save, then Quit,
// answering the abandon question should the save have failed.
const std::string SESSION = "<Down><Right><Enter>lnew<Enter><Esc>s<Snap><Esc>qy";

const std::vector<FileOp> OPS = {FileOp::open_read, FileOp::create, FileOp::remove, FileOp::rename,
                                 FileOp::read,      FileOp::write,  FileOp::sync,   FileOp::close};

// Runs the program on its own terminal; the terminal, for its snapshots.
struct Session {
  int code = -1;
  MemoryTerminal term;
};
void run(Program& p, Files& files, const std::string& keys, Session& r) {
  p.platform.use_files(files);
  r.term.push_keys(keys);
  App app(r.term, p.platform);
  r.code = app.run({p.base, p.config});
}

// What a fresh start shows: the sheets its Load menu lists, and whether the
// default sheet it loads holds "old" and "new".
struct Start {
  std::set<std::string> listed;
  bool has_old = false;
  bool has_new = false;
};
Start next_start(Program& p) {
  PosixFiles disk;
  Session r;
  run(p, disk, "<Snap><Esc>l<Snap><Esc><Esc>q<Esc>q", r);
  EXPECT_EQ(r.code, 0);
  Start s;
  const ScreenGrid& sheet = r.term.snapshot(0);
  s.has_old = sheet.text({2, 2, 4, 6}) == "old|\n";
  s.has_new = sheet.text({3, 3, 5, 7}) == "new|\n";
  const ScreenGrid& menu = r.term.snapshot(1);
  for (int row = 3; row < 3 + 16; ++row) {
    std::string entry = menu.text({row, row, 9, 17});
    entry = entry.substr(0, entry.find_first_of(" |"));
    if (entry == "Alpha" || entry == "Beta" || entry == "*default*") s.listed.insert(entry);
  }
  return s;
}

const std::set<std::string> ALL = {"Alpha", "Beta", "*default*"};

TEST(StoreFaultsProgramTest, AFailedSaveSaysSoAndASilentOneStoredTheSheet) {
  Program clean_p;
  clean_p.write_sheets(BEFORE);
  PosixFiles disk;
  test::FaultyFiles counting(disk);
  counting.only_for(clean_p.base + ".rs");
  Session clean;
  run(clean_p, counting, SESSION, clean);
  ASSERT_EQ(clean.code, 0);
  ASSERT_EQ(test::message_on(clean.term.snapshot(0)), "");

  for (FileOp op : OPS) {
    for (int n = 1; n <= counting.calls(op); ++n) {
      const std::string where = std::string(file_op_name(op)) + " no. " + std::to_string(n);
      Program p;
      p.write_sheets(BEFORE);
      test::FaultyFiles faulty(disk);
      faulty.only_for(p.base + ".rs");
      faulty.fail(op, n);
      Session r;
      run(p, faulty, SESSION, r);
      ASSERT_EQ(r.code, 0) << where;
      const std::string message = test::message_on(r.term.snapshot(0));
      Start s = next_start(p);
      EXPECT_EQ(s.listed, ALL) << where << ": " << message;
      if (message.empty()) {
        EXPECT_TRUE(s.has_new) << where << ": the save said nothing, yet the sheet is not stored";
      } else {
        EXPECT_TRUE(message == "failed to create sheet file" ||
                    message == "OOPS! Failed to reopen workfile (could not save)")
            << where << ": " << message;
        EXPECT_TRUE(s.has_old && !s.has_new) << where << ": a failed save changed the stored sheet";
      }
    }
  }
}

TEST(StoreFaultsProgramTest, TheProcessEndingAnywhereLosesNoSheetForTheNextStarts) {
  Program clean_p;
  clean_p.write_sheets(BEFORE);
  PosixFiles disk;
  test::FaultyFiles counting(disk);
  counting.only_for(clean_p.base + ".rs");
  Session clean;
  run(clean_p, counting, SESSION, clean);
  const int steps = counting.total_calls();
  ASSERT_GT(steps, 8);

  for (int k = 0; k < steps; ++k) {
    const std::string where = "ended after " + std::to_string(k) + " operations";
    Program p;
    p.write_sheets(BEFORE);
    test::FaultyFiles ending(disk);
    ending.only_for(p.base + ".rs");
    ending.end_process_after(k);
    Session r;
    // The program takes the end for a failure it did not foresee.
    run(p, ending, SESSION, r);
    EXPECT_TRUE(ending.process_ended()) << where;
    EXPECT_EQ(r.code, 1) << where;
    // The next start, and one after a save on it, find every sheet.
    Start s = next_start(p);
    EXPECT_EQ(s.listed, ALL) << where;
    EXPECT_TRUE(s.has_old) << where;
    Session save;
    run(p, disk, "<Esc>s<Esc>q", save);
    EXPECT_EQ(save.code, 0) << where;
    EXPECT_EQ(next_start(p).listed, ALL) << where;
  }
}

TEST(StoreFaultsProgramTest, AReportThatCannotBeWrittenSaysSoAndOffersNothing) {
  // Lines long enough that the records take several buffers of the report file.
  std::vector<test::FieldLine> lines;
  for (int line = 0; line < 40; ++line) lines.push_back({0, line, 0, 60, 24, std::string(60, 'r')});
  const std::string sheets = sheet_block("*default*", {2000, 72, 0, 60, 0}, lines);
  const std::string keys = "<Esc>p<Snap>f<Esc>q";

  Program clean_p;
  clean_p.write_sheets(sheets);
  PosixFiles disk;
  test::FaultyFiles counting(disk);
  counting.only_for(clean_p.base + ".rpt");
  Session clean;
  run(clean_p, counting, keys, clean);
  ASSERT_EQ(clean.term.snapshot(0).text({10, 10, 33, 50}), "View           [V]|\n");
  ASSERT_GT(counting.calls(FileOp::write), 3);

  for (FileOp op : {FileOp::write, FileOp::close}) {
    for (int n = 1; n <= counting.calls(op); ++n) {
      const std::string where = std::string(file_op_name(op)) + " no. " + std::to_string(n);
      Program p;
      p.write_sheets(sheets);
      test::FaultyFiles faulty(disk);
      faulty.only_for(p.base + ".rpt");
      faulty.fail(op, n);
      Session r;
      run(p, faulty, keys, r);
      ASSERT_EQ(r.code, 0) << where;
      const ScreenGrid& after = r.term.snapshot(0);
      EXPECT_EQ(test::message_on(after), "Cannot write report file") << where;
      EXPECT_NE(after.text({10, 10, 33, 50}), "View           [V]|\n") << where << ": the disposition was offered";
    }
  }
}

}  // namespace
}  // namespace mivo
