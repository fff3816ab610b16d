// Tests that a start finding the work file without the sheets file says so, and that the next save mends it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program.h"

namespace mivo {
namespace {

using test::message_on;
using test::Program;
using test::sheet_block;

TEST(LoneWorkFileTest, TheStartSaysTheSheetsFileIsMissingAndTheNextSaveWritesItAgain) {
  Program p;
  const std::string stored = sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 0, 3, 24, "old"}}) +
                             sheet_block("Other", {4, 72, 0, 60, 0});
  test::write_file(p.base + ".rs-", stored);
  EXPECT_EQ(p.run("<Snap><Esc>s<Esc>q"), 0);
  EXPECT_EQ(message_on(p.term.snapshot(0)), "Sheets file missing -- read from the work file .rs-");
  EXPECT_EQ(p.sheets(), stored);
  EXPECT_EQ(p.work_file(), stored);

  // Started again, all is as usual.
  Program next;
  next.base = p.base;
  next.config = p.config;
  EXPECT_EQ(next.run("<Snap><Esc>q"), 0);
  EXPECT_EQ(message_on(next.term.snapshot(0)), "");
}

}  // namespace
}  // namespace mivo
