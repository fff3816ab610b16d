// Tests for the settings table.
#include "config/settings.h"

#include <gtest/gtest.h>

#include <set>

namespace mivo {
namespace {

TEST(Settings, DefaultsAreTheTablesValues) {
  Settings s;
  EXPECT_EQ(s.colour("color-background"), 0x1F);
  EXPECT_EQ(s.colour("color-alert"), 0x4E);
  EXPECT_EQ(s.colour("color-menutext"), 0x3F);
  EXPECT_EQ(s.colour("color-menubar"), 0x6F);
  EXPECT_EQ(s.colour("color-infotext"), 0x6F);
  EXPECT_EQ(s.colour("color-edittext"), 0x70);
  EXPECT_EQ(s.colour("color-editbar"), 0x6F);
  EXPECT_EQ(s.colour("color-browseframe"), 0x70);
  EXPECT_EQ(s.colour("color-browsetext"), 0x78);
  EXPECT_EQ(s.colour("color-browsehead"), 0x74);
  EXPECT_EQ(s.colour("color-browsebar"), 0x6F);
  EXPECT_EQ(s.text("border-chars"), "      ");
  EXPECT_EQ(s.number("show-hints"), 1);
  EXPECT_EQ(s.number("zoom-mode"), 0);
  EXPECT_EQ(s.text("report-generator"), "./mivo_rg");
  EXPECT_EQ(s.text("rg-print-command"), "/usr/bin/lp");
  EXPECT_EQ(s.text("rg-view-command"), "/usr/bin/more");
  EXPECT_EQ(s.number("rg-add-cr"), 1);
  EXPECT_EQ(s.number("rg-default-flags"), 24);
}

TEST(Settings, TableHoldsThirtyEightDistinctKeys) {
  std::set<std::string_view> keys;
  for (const SettingSpec& spec : Settings::table()) keys.insert(spec.key);
  EXPECT_EQ(keys.size(), 38u);
}

TEST(Settings, AssignConvertsByTypeAndDefaultsComeBack) {
  Settings s;
  EXPECT_TRUE(s.assign("color-alert", "yellow/red"));
  EXPECT_TRUE(s.assign("rg-default-flags", "0x1f"));
  EXPECT_TRUE(s.assign("rg-view-command", "/usr/bin/less"));
  EXPECT_FALSE(s.assign("no-such-key", "1"));
  EXPECT_FALSE(s.assign("Zoom-mode", "1"));
  EXPECT_EQ(s.colour("color-alert"), 0x46);
  EXPECT_EQ(s.number("rg-default-flags"), 1);
  EXPECT_EQ(s.text("rg-view-command"), "/usr/bin/less");
  s.apply_defaults();
  EXPECT_EQ(s.colour("color-alert"), 0x4E);
  EXPECT_EQ(s.text("rg-view-command"), "/usr/bin/more");
}

TEST(Settings, TextValuesKeepWhatTheirBufferHolds) {
  Settings s;
  s.assign("border-chars", std::string(40, '*'));
  EXPECT_EQ(s.text("border-chars"), std::string(31, '*'));
  s.assign("rg-print-command", std::string(300, 'p'));
  EXPECT_EQ(s.text("rg-print-command").size(), 257u);
}

TEST(Settings, AskingForAKeyTheProgramLacksIsAProgrammingError) {
  Settings s;
  EXPECT_THROW(s.number("colour-background"), std::logic_error);
  EXPECT_THROW(s.text("show-hints"), std::logic_error);
}

}  // namespace
}  // namespace mivo
