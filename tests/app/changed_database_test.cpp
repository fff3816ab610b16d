// Tests for Print report when another program has changed the database since
// mivo_rg opened it: the new files are opened and printed, and new fields
// stop the report with a word to restart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/program.h"

namespace mivo {
namespace {

using test::message_on;
using test::Program;
using test::read_file;
using test::sheet_block;
using test::write_file;

// A sheet that prints each record's name on a line of its own.
const std::string NAMES_SHEET = sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 10, 8, "name"}});

// A program whose viewer, run on the first report, puts the files of
// another database in place of the one mivo_rg has open, as a tool does:
// written beside them and renamed over them.
struct ChangingProgram {
  explicit ChangingProgram(const test::DatabaseSpec& next, const std::vector<const char*>& endings) {
    test::write_database(p.dir.file("next"), next);
    std::string script = "#!/bin/sh\n";
    for (const char* ending : endings) {
      script += "mv '" + p.dir.file("next") + ending + "' '" + p.base + ending + "'\n";
    }
    write_file(p.dir.file("change"), script);
    std::filesystem::permissions(p.dir.file("change"), std::filesystem::perms::owner_all);
    write_file(p.config, "show-hints = 1\nrg-view-command = " + p.dir.file("change") + "\n");
    p.platform.real_programs = true;
    p.write_sheets(NAMES_SHEET);
  }
  Program p;
};

TEST(ChangedDatabaseTest, PrintReportOpensTheChangedFilesAgainAndSaysSo) {
  // A new index and tag file, as mivo_select leaves them: Lie first and tagged alone.
  ChangingProgram c({.fields = {"name", "city", "phone"},
                     .records = {{"Hansen", "Oslo", "22 11"}, {"Berg", "Bergen", "55 66"}, {"Lie", "Trondheim", "73 44"}},
                     .index = {3, 1, 2},
                     .tagged = {1}},
                    {".x", ".tg"});
  // Print and view (the viewer changes the database), print again.
  EXPECT_EQ(c.p.run("<Esc>pv<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_EQ(read_file(c.p.base + ".rpt"), "Lie       \r\n\f");
  EXPECT_EQ(message_on(c.p.term.snapshot(0)), "Database changed by another program -- opened again");
}

TEST(ChangedDatabaseTest, NewRecordsWithTheSameFieldsArePrinted) {
  ChangingProgram c({.fields = {"name", "city", "phone"}, .records = {{"Moen", "Tromso", "77 00"}}},
                    {".db", ".x", ".tg"});
  EXPECT_EQ(c.p.run("<Esc>pv<Esc>p<Snap>f<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_EQ(read_file(c.p.base + ".rpt"), "Moen      \r\n\f");
  EXPECT_EQ(message_on(c.p.term.snapshot(0)), "Database changed by another program -- opened again");
  // Printed again, the database is the one open: nothing to say.
  EXPECT_EQ(message_on(c.p.term.snapshot(1)), "");
}

TEST(ChangedDatabaseTest, NewFieldsStopThePrintUntilARestart) {
  ChangingProgram c({.fields = {"name", "town"}, .records = {{"Moen", "Tromso"}}}, {".db", ".x", ".tg"});
  EXPECT_EQ(c.p.run("<Esc>pv<Esc>p<Snap><Esc>p<Snap><Esc>q"), 0);
  // The first report stays as it was; nothing else is printed.
  EXPECT_EQ(read_file(c.p.base + ".rpt"), "Hansen    \r\nBerg      \r\nLie       \r\n\f");
  EXPECT_EQ(message_on(c.p.term.snapshot(0)), "Database fields changed -- restart mivo_rg to print");
  EXPECT_EQ(message_on(c.p.term.snapshot(1)), "Database fields changed -- restart mivo_rg to print");
  EXPECT_EQ(c.p.platform.runs.size(), 1u) << "no disposition after the refusal";
}

TEST(ChangedDatabaseTest, AChangedDatabaseThatCannotBeOpenedIsSaidAndNothingPrinted) {
  ChangingProgram c({.fields = {"name", "city", "phone"}, .records = {{"Moen", "Tromso", "77 00"}}}, {".db"});
  write_file(c.p.dir.file("next.db"), "short");
  EXPECT_EQ(c.p.run("<Esc>pv<Esc>p<Snap><Esc>q"), 0);
  EXPECT_EQ(read_file(c.p.base + ".rpt"), "Hansen    \r\nBerg      \r\nLie       \r\n\f");
  EXPECT_EQ(message_on(c.p.term.snapshot(0)), "Database changed and cannot be opened: corrupt database");
  EXPECT_EQ(c.p.platform.runs.size(), 1u) << "no disposition after the refusal";
}

}  // namespace
}  // namespace mivo
