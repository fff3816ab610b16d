// Lengths typed as digits in the length bar, through the whole program, as
// the sheets file holds them after a Save.
#include <gtest/gtest.h>

#include "support/program.h"

namespace mivo {
namespace {

using test::Program;
using test::repeat;
using test::sheet_block;

const std::vector<int> DEFAULTS = {4, 72, 0, 60, 0};

TEST(FieldLengthTest, DigitsInTheLengthBarAreTheSavedLength) {
  const struct {
    const char* what;
    std::string keys;  // the length bar is open on a new database field "name" in column `column`
    int column;
    int length;
  } cases[] = {
      {"two digits", "12", 0, 12},
      {"a digit taken back", "123<BS>", 0, 12},
      {"digits after the arrows start anew", "<Right><Right>7", 0, 7},
      {"the arrows after digits", "10<Left>", 0, 9},
      {"a number over the room stops at the room", "30", 60, 12},
      {"every digit taken back", "4<BS>", 0, 0},
  };
  for (const auto& c : cases) {
    Program p;
    const std::string to_column = repeat("<Right>", c.column);
    ASSERT_EQ(p.run(to_column + "<Enter>f<Enter>" + c.keys + "<Enter><Enter><Esc>s<Esc>q"), 0) << c.what;
    EXPECT_EQ(p.sheets(), sheet_block("*default*", DEFAULTS, {{c.column, 0, 1, c.length, 24, "name"}})) << c.what;
  }
}

TEST(FieldLengthTest, DigitsChangeTheLengthOfAFieldBeingEdited) {
  Program p;
  p.write_sheets(sheet_block("*default*", DEFAULTS, {{0, 0, 1, 6, 24, "city"}, {20, 0, 0, 2, 24, "ab"}}));
  // The first digit replaces the 6; the room ends at the literal in column 21.
  ASSERT_EQ(p.run("<Enter>e<Enter>9<Snap><Enter><Esc>" "<Enter>e<Enter>25<Snap><Enter><Esc><Esc>s<Esc>q"), 0);
  EXPECT_EQ(p.term.snapshot(0).text({21, 21, 4, 20}), "L:9              |\n");
  EXPECT_EQ(p.term.snapshot(1).text({21, 21, 4, 20}), "L:20 (room 20)   |\n");
  EXPECT_EQ(p.sheets(), sheet_block("*default*", DEFAULTS, {{20, 0, 0, 2, 24, "ab"}, {0, 0, 1, 20, 24, "city"}}));
}

}  // namespace
}  // namespace mivo
