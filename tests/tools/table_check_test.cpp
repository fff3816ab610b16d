// Tests for checking a CSV row as a record: the bytes no value may hold,
// wherever they stand, and the values taken for the fields.
#include "mkdb/table_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace mivo::mkdb {
namespace {

using Views = std::vector<std::string_view>;

const std::vector<std::string> NAMES = {"name", "note"};
const std::vector<std::size_t> IN_ORDER = {0, 1};

TEST(TableCheckTest, ALineBreakOrNulIsFoundWhereverItStands) {
  // Values are looked at eight bytes at a time: the byte at every position
  // of the first groups, and bytes below a blank that are allowed.
  for (std::size_t n = 0; n < 20; ++n) {
    const std::string x(n, 'x');
    struct Case {
      std::string value;
      std::string problem;
    };
    const std::vector<Case> cases = {
        {x + "\ny", "record 7, field \"note\": the value holds a line break"},
        {x + "\r", "record 7, field \"note\": the value holds a line break"},
        {x + std::string(1, '\0') + "y", "record 7, field \"note\": the value holds a NUL byte"},
        {x + std::string(1, '\0') + "\ny", "record 7, field \"note\": the value holds a line break"},
        {x + "\t\x1F\xE9" + x, ""},
        {x, ""},
    };
    for (const Case& c : cases) {
      const Views row = {"Ann", c.value};
      Views values(2);
      const Record r = take_record(row, 2, false, IN_ORDER, NAMES, 7, false, values);
      EXPECT_EQ(r.problem, c.problem) << testing::PrintToString(c.value);
      if (c.problem.empty()) {
        EXPECT_EQ(values, row);
      }
    }
  }
}

TEST(TableCheckTest, TheColumnsTakenAndShortRowsPadded) {
  const std::vector<std::size_t> swapped = {2, 0};
  Views values(2);
  EXPECT_EQ(take_record(Views{"a", "b", "c"}, 3, false, swapped, NAMES, 1, false, values).problem, "");
  EXPECT_EQ(values, (Views{"c", "a"}));
  // A short row lacks the last column, which --pad makes empty.
  EXPECT_EQ(take_record(Views{"a"}, 3, true, swapped, NAMES, 1, false, values).problem, "");
  EXPECT_EQ(values, (Views{"", "a"}));
  EXPECT_EQ(take_record(Views{"a"}, 3, false, swapped, NAMES, 4, false, values).problem,
            "record 4 has 1 field where the first row names 3; --pad fills short rows with empty values");
  EXPECT_EQ(take_record(Views{"a", "b", "c", "d"}, 3, true, swapped, NAMES, 4, false, values).problem,
            "record 4 has 4 fields where the first row names 3");
  // --cut shortens the view of the longest value.
  const std::string long_value(2000, 'v');
  const Record cut = take_record(Views{"a", "b", long_value}, 3, false, swapped, NAMES, 1, true, values);
  EXPECT_EQ(cut.problem, "");
  EXPECT_EQ(cut.cut, 1u);
  EXPECT_EQ(values, (Views{std::string_view(long_value).substr(0, 1024 - 2 - 1), "a"}));
}

}  // namespace
}  // namespace mivo::mkdb
