// Tests for the sheet list: its name space, its sixteen places and its menu entries.
#include "store/sheet_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mivo {
namespace {

// A list with no screen: add() keeps the messages it gives the way the
// message line would, the last one staying.
class SheetListTest : public ::testing::Test {
 public:
  bool add(std::string_view name) {
    Outcome added = list.add_sheet_name(name);
    if (!added.message().empty()) shown = std::string(added.message());
    return added.ok();
  }
  std::string message() const { return shown.value_or("(none)"); }

  SheetList list;
  std::optional<std::string> shown;
};

TEST_F(SheetListTest, FifteenNamesOfThirtyFitAndTheSixteenthIsRefused) {
  for (int i = 0; i < 15; ++i) {
    std::string name(30, static_cast<char>('a' + i));
    ASSERT_TRUE(add(name)) << i;
  }
  EXPECT_EQ(list.name_space_used(), 465u);
  EXPECT_FALSE(shown.has_value());

  EXPECT_FALSE(add(std::string(30, 'z')));  // 465 + 31 reaches 496
  EXPECT_EQ(message(), "cannot register sheet (ouf of name space)");
  EXPECT_EQ(list.count(), 15);
  EXPECT_EQ(list.find_sheet_name(std::string(30, 'z')), -1);

  // One byte less still fits: 465 + 30 is 495.
  EXPECT_TRUE(add(std::string(29, 'y')));
  EXPECT_EQ(list.count(), 16);
}

TEST_F(SheetListTest, RemovalMovesLaterNamesUpAndGivesNoSpaceBack) {
  for (const char* name : {"alpha", "beta", "gamma", "delta"}) add(name);
  std::size_t used = list.name_space_used();
  ASSERT_EQ(used, 6u + 5u + 6u + 6u);

  list.remove_sheet_name(1);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.find_sheet_name("beta"), -1);
  EXPECT_EQ(list.find_sheet_name("delta"), 2);
  EXPECT_EQ(list.name_space_used(), used);

  // The names in list order, as the sheet menus show them.
  auto names = list.names();
  ASSERT_EQ(names.size(), 3u);
  const char* expected[] = {"alpha", "gamma", "delta"};
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(names[k], expected[k]) << k;
    EXPECT_EQ(list.name(static_cast<int>(k)), expected[k]) << k;
  }

  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.name_space_used(), 0u);
  EXPECT_TRUE(list.names().empty());
}

TEST_F(SheetListTest, NamesAreFoundByExactBytes) {
  for (const char* name : {"Sales", "sales", "Sales ", "Sales"}) add(name);
  EXPECT_EQ(list.find_sheet_name("Sales"), 0);  // the first of two equal names
  EXPECT_EQ(list.find_sheet_name("sales"), 1);
  EXPECT_EQ(list.find_sheet_name("Sales "), 2);
  EXPECT_EQ(list.find_sheet_name("Sale"), -1);
  EXPECT_EQ(list.find_sheet_name(""), -1);
}

TEST_F(SheetListTest, TheListHoldsSixteenNames) {
  for (int i = 0; i < SHEETS_MAX; ++i) ASSERT_TRUE(add(std::string(1, static_cast<char>('a' + i))));
  EXPECT_FALSE(add("q"));
  EXPECT_FALSE(shown.has_value());  // the caller checks the count first
  EXPECT_EQ(list.count(), SHEETS_MAX);
  EXPECT_EQ(list.find_sheet_name("q"), -1);
  EXPECT_EQ(list.name(SHEETS_MAX - 1), "p");
}

}  // namespace
}  // namespace mivo
