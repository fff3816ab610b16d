// The real binary where a FIFO or a folder stands in place of one of its
// files: the message a missing file of that kind gets, at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "e2e/demo_folder.h"
#include "support/fixtures.h"
#include "support/pty_program.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::TempDir;
using test::TmuxSession;
using test::wait_for_file;

TEST(SpecialFilesE2E, AFifoOrAFolderInPlaceOfAFileIsRefusedAtOnce) {
  struct Case {
    const char* file;
    bool fifo;  // else a folder
    const char* message;
  };
  const Case cases[] = {
      {"db.cfg", true, "error in config file"}, {"db.db", true, "could not open database"},
      {"db.x", true, "missing index"},          {"db.x", false, "missing index"},
      {"db.tg", true, "missing tag file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder"));
    TempDir dir;
    test::write_database(dir.file("db"), test::DatabaseSpec{.fields = {"name"}, .records = {{"Ann"}}});
    test::write_file(dir.file("db.cfg"), "show-hints = 1\n");
    std::filesystem::remove(dir.file(c.file));
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(dir.file(c.file).c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(dir.file(c.file));
    }
    TmuxSession tmux;
    tmux.start({MIVO_RG_BINARY, "db", "db.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"));
    // Short: the program used to wait in open() for good.
    EXPECT_EQ(wait_for_file(dir.file("rc"), std::chrono::milliseconds(3000)), "1\n");
    EXPECT_EQ(test::read_file(dir.file("err")), std::string("MIVO_RG: ") + c.message + "\r\n");
  }
}

// A FIFO where the sheets file, the new sheets file or the report is to be:
// the program neither waits for it nor writes into it.
TEST(SpecialFilesE2E, AFifoInPlaceOfTheSheetsFileTheNewSheetsFileOrTheReportIsNeverWaitedFor) {
  {
    SCOPED_TRACE("demo.rs");
    DemoFolder demo;
    std::filesystem::remove(demo.file("demo.rs"));
    ASSERT_EQ(::mkfifo(demo.file("demo.rs").c_str(), 0600), 0);
    TmuxSession tmux;
    demo.start(tmux);  // an empty sheet, at once
    ASSERT_TRUE(keys_then(tmux, {"Escape", "l"}, "No sheets defined for this database"));
    demo.quit(tmux);
  }
  {
    SCOPED_TRACE("demo.rs+");
    DemoFolder demo;
    ASSERT_EQ(::mkfifo(demo.file("demo.rs+").c_str(), 0600), 0);
    TmuxSession tmux;
    demo.start(tmux);
    tmux.send_keys({"Escape", "s"});
    ASSERT_TRUE(tmux.wait_for([&](const std::string&) { return !std::filesystem::exists(demo.file("demo.rs+")); }));
    demo.quit(tmux);
    EXPECT_TRUE(std::filesystem::is_regular_file(demo.file("demo.rs")));
    EXPECT_EQ(test::read_file(demo.file("demo.rs-")), test::read_file(std::string(MIVO_DEMO_DIR) + "/demo.rs"));
  }
  {
    SCOPED_TRACE("demo.rpt");
    DemoFolder demo;
    ASSERT_EQ(::mkfifo(demo.file("demo.rpt").c_str(), 0600), 0);
    TmuxSession tmux;
    demo.start(tmux);
    ASSERT_TRUE(keys_then(tmux, {"Escape", "p"}, "Report complete. And now?"));
    ASSERT_TRUE(keys_then(tmux, {"f"}, "Report kept in .rpt file"));
    demo.quit(tmux);
    EXPECT_TRUE(std::filesystem::is_regular_file(demo.file("demo.rpt")));
    EXPECT_GT(std::filesystem::file_size(demo.file("demo.rpt")), 0u);
  }
}

// A sheets file of 2 GiB without a line end (sparse, so it costs no disk):
// the program reads no more of it than a line may hold, loads the sheet in
// front of it, and starts in little memory.
TEST(SpecialFilesE2E, AHugeSheetsFileWithoutLineEndsCostsLittleMemory) {
  TempDir dir;
  test::write_database(dir.file("db"), test::DatabaseSpec{.fields = {"name"}, .records = {{"Ann"}}});
  test::write_file(dir.file("db.cfg"), "show-hints = 1\n");
  const std::string head = test::sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 0, 5, 24, "Hello"}});
  test::write_file(dir.file("db.rs"), head + "\x01" "Tail\n");
  ASSERT_EQ(::truncate(dir.file("db.rs").c_str(), static_cast<off_t>(2) << 30), 0);

  test::PtyProgram program;
  program.start(MIVO_RG_BINARY, {"db", "db.cfg"}, dir.path().string());
  ASSERT_TRUE(program.read_until(
      [](const test::TerminalModel& m) { return m.row_text(2).find("Hello") != std::string::npos; },
      std::chrono::milliseconds(10000)))
      << program.model().text();
  program.send("\x1bq");
  test::ProgramExit end = program.wait_exit(std::chrono::milliseconds(10000));
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  // A line may hold 64 MiB; the whole file would take 2 GiB.
  EXPECT_LT(end.peak_rss_kib, 512 * 1024) << "KiB at the peak";
}

}  // namespace
}  // namespace mivo
