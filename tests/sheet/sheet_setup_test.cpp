// Tests for the rule that turns the Sheet Setup form's texts into the sheet's settings.
#include "sheet/sheet_setup.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// In order: indent, width, spacing, page size and the choice of repeat records. The form's texts
// carry only the first four.
const SheetSettings DEFAULTS{4, 72, 0, 60, 0};

TEST(SheetSetupTest, TypedValuesAreTakenOrRefusedInTheirOrder) {
  const struct {
    const char* what;
    SheetSettings before;
    SetupTexts typed;
    int columns;
    SheetSettings after;
    bool refused;
  } cases[] = {
      {"every value taken", DEFAULTS, {"6", "60", "1", "30"}, 80, {6, 60, 1, 30, 0}, false},
      {"values left as they were", DEFAULTS, {"4", "72", "0", "60"}, 80, DEFAULTS, false},
      {"indent and width filling the layout exactly", DEFAULTS, {"8", "72", "0", "60"}, 80, {8, 72, 0, 60, 0}, false},
      {"indent past the layout with the new width", DEFAULTS, {"10", "75", "0", "60"}, 80, {4, 75, 0, 60, 0}, true},
      {"the zoomed layout is narrower", DEFAULTS, {"4", "62", "0", "60"}, 64, {4, 62, 0, 60, 0}, true},
      {"indent 0 is taken whatever the width", DEFAULTS, {"0", "200", "0", "60"}, 80, {0, 200, 0, 60, 0}, false},
      {"a negative indent is taken", DEFAULTS, {"-3", "100", "0", "60"}, 80, {-3, 100, 0, 60, 0}, false},
      {"spacing 60 is taken", DEFAULTS, {"4", "72", "60", "60"}, 80, {4, 72, 60, 60, 0}, false},
      {"spacing 61 is refused", DEFAULTS, {"4", "72", "61", "60"}, 80, DEFAULTS, true},
      {"negative spacing is refused", DEFAULTS, {"4", "72", "-1", "60"}, 80, DEFAULTS, true},
      {"page size 0 is taken", DEFAULTS, {"4", "72", "0", "0"}, 80, {4, 72, 0, 0, 0}, false},
      {"a negative page size is refused", DEFAULTS, {"4", "72", "0", "-1"}, 80, DEFAULTS, true},
      {"every refusal at once keeps the width", DEFAULTS, {"50", "50", "99", "-9"}, 80, {4, 50, 0, 60, 0}, true},
      {"blanks, signs and stray letters by the text rule", DEFAULTS, {" +7", "6x", "%1", "abc"}, 80,
       {7, 6, 0, 0, 0}, true},
      {"the choice of repeat records stays", {4, 72, 0, 60, 1}, {"4", "72", "0", "60"}, 80, {4, 72, 0, 60, 1}, false},
  };
  // The width is taken first, and the indent is then judged against the new width: 10 + 75 is 85,
  // past 80 columns, so the indent stays 4 while the width becomes 75. A refused value keeps its
  // old number and does not stop the ones after it. In the row of stray letters, "%1" is the
  // refused one, while "abc" counts as 0 and is taken as the page size.
  for (const auto& c : cases) {
    const SetupResult result = apply_setup(c.before, c.typed, c.columns);
    EXPECT_EQ(result.settings, c.after) << c.what;
    EXPECT_EQ(result.refused, c.refused) << c.what;
  }
}

TEST(SheetSetupTest, TheFormShowsEachNumberInItsUnsignedForm) {
  // Negative numbers appear as their 16-bit unsigned value: 65536 - 5 is 65531, and 65536 - 1 is
  // 65535.
  const SetupTexts shown = setup_texts({-5, 72, 0, -1, 1});
  EXPECT_EQ(shown.indent, "65531");
  EXPECT_EQ(shown.width, "72");
  EXPECT_EQ(shown.spacing, "0");
  EXPECT_EQ(shown.page_size, "65535");
}

}  // namespace
}  // namespace mivo
