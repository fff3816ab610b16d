// Tests for the menus of names: the field names and the sheets.
#include "ui/name_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "ui/menu.h"

namespace mivo {
namespace {

// Each entry is its name, the same bytes, with the key of entries that no
// key of the terminal chooses: a name's first letter moves nothing.
void expect_entries(const std::vector<MenuItem>& items, std::span<const std::string_view> names) {
  ASSERT_EQ(items.size(), names.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    EXPECT_EQ(items[k].key, 153) << k;
    EXPECT_EQ(items[k].text, names[k]) << k;
    EXPECT_EQ(items[k].text.data(), names[k].data()) << k;
  }
  MenuState state;
  EXPECT_EQ(menu_step(state, items, 'b'), MenuStep::stay);
  EXPECT_EQ(state.current, 0);
}

TEST(NameMenuTest, EveryNameIsAnEntryInOrderWithNoKeyOfItsOwn) {
  const std::array<std::string_view, 3> sheets{"alpha", "beta", "gamma"};
  expect_entries(name_menu(sheets), sheets);

  const std::array<const char*, 3> fields{"name", "balance", "city"};
  const std::array<std::string_view, 3> field_views{fields[0], fields[1], fields[2]};
  expect_entries(name_menu(fields), field_views);
}

TEST(NameMenuTest, NoNamesGiveAnEmptyMenu) {
  EXPECT_TRUE(name_menu(std::span<const std::string_view>{}).empty());
  EXPECT_TRUE(name_menu(std::span<const char* const>{}).empty());
}

}  // namespace
}  // namespace mivo
