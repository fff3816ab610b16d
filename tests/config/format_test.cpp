// Tests for the formatting routine and blank runs.
#include "config/format.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Checks that format_text fills %S and %D from its arguments in order and leaves any other percent
// sign as it stands. Inserted text is not scanned again, so a "%D" inside an argument comes out
// unchanged.
TEST(FormatText, ReplacesNumbersAndTexts) {
  EXPECT_EQ(format_text("%S.rpt", {std::string_view("data/sales")}), "data/sales.rpt");
  EXPECT_EQ(format_text("Generating record #%D", {std::int16_t{7}}), "Generating record #7");
  EXPECT_EQ(format_text("C:%D L:%D T:%D O:%D%S", {std::int16_t{1}, std::int16_t{60}, std::int16_t{0},
                                                  std::int16_t{-20}, std::string_view(" *")}),
            "C:1 L:60 T:0 O:-20 *");
  EXPECT_EQ(format_text("%D %D", {std::int16_t{0}, std::int16_t{-32768}}), "0 -32768");
  EXPECT_EQ(format_text("100% %x %", {}), "100% %x %");
  EXPECT_EQ(format_text("[%S]", {std::string_view("a%Db")}), "[a%Db]");
}

// The length is held between 0 and 80: a negative count gives an empty run, and 200 gives 80
// blanks.
TEST(BlankRun, GivesTheLastNOfEightyBlanks) {
  EXPECT_EQ(blank_run(0), "");
  EXPECT_EQ(blank_run(-3), "");
  EXPECT_EQ(blank_run(5), "     ");
  EXPECT_EQ(blank_run(80).size(), 80u);
  EXPECT_EQ(blank_run(200).size(), 80u);
}

}  // namespace
}  // namespace mivo
