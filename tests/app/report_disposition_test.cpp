// Tests for printing a report and what the user does with it afterwards.
#include "app/report_disposition.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "support/other_user.h"
#include "support/program.h"

namespace mivo {
namespace {

using test::FieldLine;
using test::hint_on;
using test::message_on;
using test::Program;
using test::read_file;
using test::sheet_block;

// A sheet that prints each record's name on a line of its own.
const std::string NAMES_SHEET = sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 10, 8, "name"}});
const std::string NAMES_REPORT = "Hansen    \r\nBerg      \r\nLie       \r\n\f";

TEST(ReportDispositionTest, PrintOffersTheFourChoicesAndViewRunsTheViewer) {
  Program p;
  p.write_sheets(NAMES_SHEET);
  EXPECT_EQ(p.run("<Esc>p<Snap>v<Snap><Esc>q"), 0);
  EXPECT_EQ(read_file(p.base + ".rpt"), NAMES_REPORT);
  const ScreenGrid& menu = p.term.snapshot(0);
  EXPECT_EQ(menu.text({9, 14, 31, 52}), "                      |\n"
                                        "  View           [V]  |\n"
                                        "  Save to file   [S]  |\n"
                                        "  Print          [P]  |\n"
                                        "  Forget it      [F]  |\n"
                                        "                      |\n");
  EXPECT_EQ(hint_on(menu), "Report complete. And now?");
  ASSERT_EQ(p.platform.runs.size(), 1u);
  EXPECT_EQ(p.platform.runs[0].path, "/usr/bin/more");
  EXPECT_EQ(p.platform.runs[0].arguments, std::vector<std::string>{p.base + ".rpt"});
  // The terminal is handed over around the program and the screen cleared afterwards.
  const std::vector<std::string>& events = p.term.events();
  auto suspend = std::find(events.begin(), events.end(), "suspend");
  ASSERT_NE(suspend, events.end());
  EXPECT_EQ(*(suspend + 1), "resume");
  EXPECT_EQ(message_on(p.term.snapshot(1)), "");
}

TEST(ReportDispositionTest, PrintRunsThePrinterAndFailuresAreReported) {
  Program p("rg-print-command = /opt/print\n");
  p.write_sheets(NAMES_SHEET);
  p.platform.run_result = 1;
  EXPECT_EQ(p.run("<Esc>pp<Snap><Esc>q"), 0);
  ASSERT_EQ(p.platform.runs.size(), 1u);
  EXPECT_EQ(p.platform.runs[0].path, "/opt/print");
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Command failed -- check config");
}

// A signal that ends mivo_rg while the viewer runs ends the viewer too; the
// program then ends without reporting the viewer's end as a failure.
TEST(ReportDispositionTest, AViewerEndedByASignalIsNotReportedAsFailed) {
  Program p;
  p.write_sheets(NAMES_SHEET);
  p.platform.run_result = -1;  // as for a viewer that was ended
  p.term.push_keys("<Esc>pv");
  p.term.push_signal(SIGTERM);
  App app(p.term, p.platform);
  EXPECT_EQ(app.run({p.base, p.config}), 128 + SIGTERM);
  ASSERT_EQ(p.term.snapshot_count(), 1u);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "");
}

TEST(ReportDispositionTest, ACommandInterpreterGetsBackslashes) {
  Program p;
  p.platform.env["COMSPEC"] = "C:\\COMMAND.COM";
  p.write_sheets(NAMES_SHEET);
  EXPECT_EQ(p.run("<Esc>pv<Esc>q"), 0);
  ASSERT_EQ(p.platform.runs.size(), 1u);
  std::string expected = p.base + ".rpt";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(p.platform.runs[0].arguments, std::vector<std::string>{expected});

  Program empty;
  empty.platform.env["COMSPEC"] = "";  // set but empty: no interpreter
  empty.write_sheets(NAMES_SHEET);
  EXPECT_EQ(empty.run("<Esc>pv<Esc>q"), 0);
  EXPECT_EQ(empty.platform.runs.at(0).arguments, std::vector<std::string>{empty.base + ".rpt"});
}

TEST(ReportDispositionTest, TheViewerIsStartedByItsExactPathWithOneArgument) {
  Program p;
  std::string viewer = p.dir.file("viewer");
  std::string record = p.dir.file("arguments");
  test::write_file(viewer, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + "'\n");
  chmod(viewer.c_str(), 0755);
  test::write_file(p.config, "rg-view-command = " + viewer + "\nrg-print-command = " + viewer + " -x\n");
  p.platform.real_programs = true;
  p.write_sheets(NAMES_SHEET);
  EXPECT_EQ(p.run("<Esc>pv<Snap><Esc>pp<Snap><Esc>q"), 0);
  EXPECT_EQ(read_file(record), "1\n" + p.base + ".rpt\n");
  EXPECT_EQ(message_on(p.term.snapshot(0)), "");
  // A program path followed by an option is no program: it cannot start.
  EXPECT_EQ(message_on(p.term.snapshot(1)), "Command failed -- check config");
}

TEST(ReportDispositionTest, ForgetAndEscapeKeepTheReport) {
  for (const char* key : {"f", "<Esc>", "<Left>"}) {
    Program p;
    p.write_sheets(NAMES_SHEET);
    EXPECT_EQ(p.run(std::string("<Esc>p") + key + "<Snap><Esc>q"), 0);
    EXPECT_EQ(message_on(p.term.snapshot(0)), "Report kept in .rpt file") << key;
    EXPECT_EQ(read_file(p.base + ".rpt"), NAMES_REPORT) << key;
    EXPECT_TRUE(p.platform.runs.empty());
  }
}

TEST(ReportDispositionTest, AnEmptyReportStillOffersTheChoices) {
  Program p;
  test::write_file(p.base + ".x", "");
  p.write_sheets(NAMES_SHEET);
  EXPECT_EQ(p.run("<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_EQ(read_file(p.base + ".rpt"), "");
  EXPECT_EQ(hint_on(p.term.snapshot(0)), "Report complete. And now?");
}

TEST(ReportDispositionTest, AFailedReportOffersNoChoice) {
  Program p;
  p.write_sheets(sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 10, 8, "gone"}}));
  EXPECT_EQ(p.run("<Esc>p<Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "unknown field name in sheet");
  EXPECT_TRUE(test::file_exists(p.base + ".rpt"));
}

TEST(ReportDispositionTest, SaveToFileNamesTheCopyWithTheReportSuffix) {
  const struct {
    std::string typed;   // after the folder
    std::string target;  // after the folder; "" when nothing moves
  } cases[] = {
      {"monthly", "monthly.rpt"},
      {"monthly.txt", "monthly.rpt"},
      {"monthly.txt.old", "monthly.rpt"},
      // A "." counts in the last part of the path only.
      {"archive.old/monthly", "archive.old/monthly.rpt"},
      {"archive.old/monthly.txt", "archive.old/monthly.rpt"},
      {"./june", "june.rpt"},
      {"db", ""},      // db.rpt is the report itself
      {"db.rpt", ""},  // the name unchanged
  };
  for (const auto& c : cases) {
    Program p;
    p.write_sheets(NAMES_SHEET);
    std::filesystem::create_directory(p.dir.file("archive.old"));
    test::write_file(p.dir.file("archive.rpt"), "unrelated");
    std::string folder = p.dir.path().string() + "/";
    EXPECT_EQ(p.run("<Esc>ps<Snap><C-u>" + folder + c.typed + "<Enter><Esc>q"), 0) << c.typed;
    if (c.target.empty()) {
      EXPECT_EQ(read_file(p.base + ".rpt"), NAMES_REPORT) << c.typed;
    } else {
      EXPECT_EQ(read_file(folder + c.target), NAMES_REPORT) << c.typed;
      EXPECT_FALSE(test::file_exists(p.base + ".rpt")) << c.typed;
    }
    EXPECT_EQ(read_file(p.dir.file("archive.rpt")), "unrelated") << c.typed;
  }
  Program p;
  p.write_sheets(NAMES_SHEET);
  EXPECT_EQ(p.run("<Esc>ps<Snap><Esc><Esc>q"), 0);
  const ScreenGrid& prompt = p.term.snapshot(0);
  EXPECT_EQ(prompt.text({21, 21, 0, 5}), "File: |\n");
  std::string shown = p.base + ".rpt";  // pre-filled with the report's name
  EXPECT_EQ(prompt.text({21, 21, 6, 6 + static_cast<int>(shown.size())}), shown + " |\n");
  EXPECT_EQ(prompt.cursor_column, 6 + static_cast<int>(shown.size()));
  EXPECT_TRUE(test::file_exists(p.base + ".rpt"));  // Escape leaves it
}

// The prompt holds 255 bytes of the report's name: a longer name is cut
// between characters, never between a letter and its vowel sign.
TEST(ReportDispositionTest, SaveToFileCutsALongNameBetweenCharacters) {
  Program p;
  const std::string folder = p.dir.path().string() + "/";
  // Bytes 252 to 254 of the report's name are the letter, 255 to 257 its sign.
  const std::string kept = folder + std::string(252 - folder.size(), 'x');
  p.base = kept + "\u0915\u093F" "db";
  test::write_database(p.base, test::DatabaseSpec{.fields = {"name"}, .records = {{"Hansen"}}});
  test::write_file(p.base + ".rs", NAMES_SHEET);
  EXPECT_EQ(p.run("<Esc>ps<Enter><Esc>q"), 0);
  EXPECT_EQ(read_file(kept + ".rpt"), "Hansen    \r\n\f");
  EXPECT_FALSE(test::file_exists(p.base + ".rpt"));
}

TEST(ReportDispositionTest, SaveToFileReplacesAnExistingFileAndReportsFailure) {
  Program p;
  p.write_sheets(NAMES_SHEET);
  test::write_file(p.dir.file("old.rpt"), "previous");
  EXPECT_EQ(p.run("<Esc>ps<C-u>" + p.dir.file("old") + "<Enter><Esc>q"), 0);
  EXPECT_EQ(read_file(p.dir.file("old.rpt")), NAMES_REPORT);

  Program q;
  q.write_sheets(NAMES_SHEET);
  EXPECT_EQ(q.run("<Esc>ps<C-u>" + q.dir.file("missing/x") + "<Enter><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(q.term.snapshot(0)), "Failed to save file");
  EXPECT_TRUE(test::file_exists(q.base + ".rpt"));
}

// Only a regular file of the user's own is replaced: a link, a FIFO, a
// device or another user's file at the target's name stays as it was, and
// so does the report.
TEST(ReportDispositionTest, SaveToFileReplacesNothingButARegularFileOfTheUsersOwn) {
  enum class Planted { link, fifo, device, another_users_file };
  const struct {
    const char* what;
    Planted planted;
  } cases[] = {{"a link to a file", Planted::link},
               {"a FIFO", Planted::fifo},
               {"a device", Planted::device},
               {"another user's file", Planted::another_users_file}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.write_sheets(NAMES_SHEET);
    const std::string target = p.dir.file("monthly.rpt");
    const std::string kept = p.dir.file("kept");
    std::optional<test::OtherUser> other = test::other_user();
    switch (c.planted) {
      case Planted::link:
        test::write_file(kept, "not to be touched");
        std::filesystem::create_symlink(kept, target);
        break;
      case Planted::fifo: ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); break;
      case Planted::device:
        if (::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
          std::cout << "skipped \"" << c.what << "\": device nodes cannot be made here (mknod needs root)\n";
          continue;
        }
        break;
      case Planted::another_users_file:
        if (!other) {
          std::cout << "skipped \"" << c.what << "\": another user's file needs the tests to run as root\n";
          continue;
        }
        test::write_file(target, "their report");
        ASSERT_EQ(::chown(target.c_str(), other->uid, other->gid), 0);
        break;
    }
    struct stat before {};
    ASSERT_EQ(::lstat(target.c_str(), &before), 0);
    EXPECT_EQ(p.run("<Esc>ps<C-u>" + p.dir.file("monthly") + "<Enter><Snap><Esc>q"), 0);
    EXPECT_EQ(message_on(p.term.snapshot(0)), "Failed to save file");
    EXPECT_EQ(read_file(p.base + ".rpt"), NAMES_REPORT);
    struct stat after {};
    ASSERT_EQ(::lstat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (c.planted == Planted::link) {
      EXPECT_EQ(read_file(kept), "not to be touched");
    }
    if (c.planted == Planted::another_users_file) {
      EXPECT_EQ(read_file(target), "their report");
    }
  }
}

// Onto another filesystem, where no rename reaches: the report is copied
// over the earlier file there, with the report's own mode (as a rename keeps
// it: no wider than the database's), and only then leaves its own name.
// Where the copy cannot be made, both stay as they were.
TEST(ReportDispositionTest, SaveToFileOntoAnotherFilesystemCopiesOverTheTarget) {
  test::FolderElsewhere elsewhere;
  if (elsewhere.path().empty()) GTEST_SKIP() << "no second filesystem at /dev/shm";
  const std::string target = elsewhere.path() + "/monthly.rpt";
  test::write_file(target, "previous");
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  Program p;
  p.write_sheets(NAMES_SHEET);
  ASSERT_EQ(::chmod((p.base + ".db").c_str(), 0640), 0);
  EXPECT_EQ(p.run("<Esc>ps<C-u>" + elsewhere.path() + "/monthly<Enter><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "");
  EXPECT_EQ(read_file(target), NAMES_REPORT);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(test::file_exists(p.base + ".rpt"));

  // A folder stands at the target's name there.
  std::filesystem::create_directory(elsewhere.path() + "/taken.rpt");
  Program q;
  q.write_sheets(NAMES_SHEET);
  EXPECT_EQ(q.run("<Esc>ps<C-u>" + elsewhere.path() + "/taken<Enter><Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(q.term.snapshot(0)), "Failed to save file");
  EXPECT_EQ(read_file(q.base + ".rpt"), NAMES_REPORT);
  EXPECT_TRUE(std::filesystem::is_directory(elsewhere.path() + "/taken.rpt"));
}

TEST(ReportDispositionTest, NarrowSheetsOpenNoFilePrompt) {
  Program p;
  p.write_sheets(sheet_block("*default*", {0, 6, 0, 60, 0}, {{0, 0, 1, 6, 24, "name"}}));
  EXPECT_EQ(p.run("<Esc>ps<Esc>q"), 0);
  EXPECT_TRUE(test::file_exists(p.base + ".rpt"));
  EXPECT_EQ(p.term.offscreen_writes(), 0);
}

}  // namespace
}  // namespace mivo
