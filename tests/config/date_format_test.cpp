// Tests for the date and time patterns of a report.
#include "config/date_format.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Formats fixed times through date and time patterns and compares the text, from mixed patterns
// and the empty one to the two defaults.
TEST(DateFormatTest, WritesEachPartByItsLetters) {
  const LocalTime t{2026, 12, 30, 14, 5, 9};
  struct Case {
    const char* pattern;
    const char* text;
  };
  // Case tells month from minute: MM writes 12 here and mm writes 05. A letter standing alone is
  // no part and stays as it is.
  const Case cases[] = {
      {"YYYY-MM-DD", "2026-12-30"}, {"hh:mm", "14:05"},      {"DD.MM.YY", "30.12.26"},
      {"hh:mm:ss", "14:05:09"},     {"MM/DD/YYYY", "12/30/2026"}, {"Printed DD MM", "Printed 30 12"},
      {"Y M D h m s", "Y M D h m s"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(format_date_time(c.pattern, t), c.text) << c.pattern;
  EXPECT_EQ(format_date_time(DEFAULT_DATE_FORMAT, {2027, 1, 2, 3, 4, 5}), "2027-01-02");
  EXPECT_EQ(format_date_time(DEFAULT_TIME_FORMAT, {2027, 1, 2, 3, 4, 5}), "03:04");
}

}  // namespace
}  // namespace mivo
