// Tests for the sheet list: its name space, its sixteen places and its menu entries.
#include "store/sheet_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_terminal.h"

namespace mivo {
namespace {

class SheetListTest : public ::testing::Test {
 public:
  std::string message() const { return screen.message_shown().value_or("(none)"); }

  MemoryTerminal term;
  Settings settings;
  Screen screen{term, settings};
  SheetList list{screen};
};

TEST_F(SheetListTest, FifteenNamesOfThirtyFitAndTheSixteenthIsRefused) {
  for (int i = 0; i < 15; ++i) {
    std::string name(30, static_cast<char>('a' + i));
    ASSERT_TRUE(list.add_sheet_name(name)) << i;
  }
  EXPECT_EQ(list.name_space_used(), 465u);
  EXPECT_FALSE(screen.message_shown().has_value());

  EXPECT_FALSE(list.add_sheet_name(std::string(30, 'z')));  // 465 + 31 reaches 496
  EXPECT_EQ(message(), "cannot register sheet (ouf of name space)");
  EXPECT_EQ(list.count(), 15);
  EXPECT_EQ(list.find_sheet_name(std::string(30, 'z')), -1);

  // One byte less still fits: 465 + 30 is 495.
  EXPECT_TRUE(list.add_sheet_name(std::string(29, 'y')));
  EXPECT_EQ(list.count(), 16);
}

TEST_F(SheetListTest, RemovalMovesLaterNamesUpAndGivesNoSpaceBack) {
  for (const char* name : {"alpha", "beta", "gamma", "delta"}) list.add_sheet_name(name);
  std::size_t used = list.name_space_used();
  ASSERT_EQ(used, 6u + 5u + 6u + 6u);

  list.remove_sheet_name(1);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.find_sheet_name("beta"), -1);
  EXPECT_EQ(list.find_sheet_name("delta"), 2);
  EXPECT_EQ(list.name_space_used(), used);

  // The menu shows the list: item k is name k, each with the sheet entry key.
  auto items = list.items();
  ASSERT_EQ(items.size(), 3u);
  const char* expected[] = {"alpha", "gamma", "delta"};
  for (std::size_t k = 0; k < items.size(); ++k) {
    EXPECT_EQ(items[k].key, SHEET_ENTRY_KEY) << k;
    EXPECT_EQ(items[k].text, expected[k]) << k;
    EXPECT_EQ(list.name(static_cast<int>(k)), expected[k]) << k;
  }

  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.name_space_used(), 0u);
  EXPECT_TRUE(list.items().empty());
}

TEST_F(SheetListTest, NamesAreFoundByExactBytes) {
  for (const char* name : {"Sales", "sales", "Sales ", "Sales"}) list.add_sheet_name(name);
  EXPECT_EQ(list.find_sheet_name("Sales"), 0);  // the first of two equal names
  EXPECT_EQ(list.find_sheet_name("sales"), 1);
  EXPECT_EQ(list.find_sheet_name("Sales "), 2);
  EXPECT_EQ(list.find_sheet_name("Sale"), -1);
  EXPECT_EQ(list.find_sheet_name(""), -1);
}

TEST_F(SheetListTest, TheListHoldsSixteenNames) {
  for (int i = 0; i < SHEETS_MAX; ++i) ASSERT_TRUE(list.add_sheet_name(std::string(1, static_cast<char>('a' + i))));
  EXPECT_FALSE(list.add_sheet_name("q"));
  EXPECT_FALSE(screen.message_shown().has_value());  // the caller checks the count first
  EXPECT_EQ(list.count(), SHEETS_MAX);
  EXPECT_EQ(list.find_sheet_name("q"), -1);
  EXPECT_EQ(list.name(SHEETS_MAX - 1), "p");
}

}  // namespace
}  // namespace mivo
