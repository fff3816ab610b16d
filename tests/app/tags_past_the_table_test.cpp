// Tests for Print report over the tags past the tag table's 511 positions:
// printed when the tag file's extension belongs to the table and the index
// beside it, and ignored, with a word, when another program changed either.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The index of 600 entries from the last record down to the first.
std::string reversed_index() {
  std::vector<std::uint16_t> numbers;
  for (int r = 600; r >= 1; --r) numbers.push_back(static_cast<std::uint16_t>(r));
  return test::index_bytes(numbers);
}

// A program on 600 records "r1" to "r600" listed by the index in reverse,
// with positions 2, 512 and 600 tagged through the extension.
struct ManyRecords {
  ManyRecords() {
    test::DatabaseSpec spec{.fields = {"name", "city", "phone"}};
    for (int r = 1; r <= 600; ++r) spec.records.push_back({"r" + std::to_string(r), "", ""});
    test::write_database(p.base, spec);
    write_file(p.base + ".x", reversed_index());
    write_file(p.base + ".tg", test::extended_tag_bytes({2, 512, 600}, reversed_index()));
    p.write_sheets(NAMES_SHEET);
  }
  Program p;
};

TEST(TagsPastTheTableTest, PrintReportPrintsTheTaggedPositionsPast511) {
  ManyRecords m;
  EXPECT_EQ(m.p.run("<Esc>p<Snap>f<Esc>q"), 0);
  // Positions 2, 512 and 600 name records 599, 89 and 1.
  EXPECT_EQ(read_file(m.p.base + ".rpt"), "r599      \r\nr89       \r\nr1        \r\n\f");
  EXPECT_EQ(message_on(m.p.term.snapshot(0)), "");
}

TEST(TagsPastTheTableTest, AnExtensionNoLongerTheTablesIsIgnoredAndSaid) {
  ManyRecords m;
  // Another program tags position 3 in the table, knowing nothing of the rest.
  test::put_bytes(m.p.base + ".tg", 3, "\1");
  EXPECT_EQ(m.p.run("<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_EQ(read_file(m.p.base + ".rpt"), "r599      \r\nr598      \r\n\f");
  EXPECT_EQ(message_on(m.p.term.snapshot(0)), "Tags past 511 ignored -- tag file or index changed");
}

TEST(TagsPastTheTableTest, AnIndexChangedWhileTheProgramRunsIsSaidInTheOneMessage) {
  ManyRecords m;
  // The viewer of the first report puts an index of another order in place,
  // as a sorting program does: written beside it and renamed over it.
  const std::string index = reversed_index();
  write_file(m.p.dir.file("next.x"), index.substr(32) + index.substr(0, 32));
  write_file(m.p.dir.file("change"), "#!/bin/sh\nmv '" + m.p.dir.file("next.x") + "' '" + m.p.base + ".x'\n");
  std::filesystem::permissions(m.p.dir.file("change"), std::filesystem::perms::owner_all);
  write_file(m.p.config, "show-hints = 1\nrg-view-command = " + m.p.dir.file("change") + "\n");
  m.p.platform.real_programs = true;
  EXPECT_EQ(m.p.run("<Esc>p<Snap>v<Esc>p<Snap>f<Esc>q"), 0);
  EXPECT_EQ(message_on(m.p.term.snapshot(0)), "");
  // Position 2 now names record 598.
  EXPECT_EQ(read_file(m.p.base + ".rpt"), "r598      \r\n\f");
  EXPECT_EQ(message_on(m.p.term.snapshot(1)), "Database opened again -- tags past 511 ignored");
}

}  // namespace
}  // namespace mivo
