// Tests for the settings table.
#include "config/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace mivo {
namespace {

// Reaches the settings by enumerator, by key text and by table entry. A new object starts with the
// defaults; assign finds a key by its text, converts the value to the type of that setting and
// returns false for a key it does not know, and apply_defaults brings the first values back. The
// getters that take an enumerator turn a wrong kind of name into a compile error, while number_of
// and text_of, given an entry found at run time, have to throw.
TEST(Settings, DefaultsAreTheTablesValues) {
  Settings s;
  EXPECT_EQ(s.colour(ColourSetting::background), 0x1F);
  EXPECT_EQ(s.colour(ColourSetting::alert), 0x4E);
  EXPECT_EQ(s.colour(ColourSetting::menu_text), 0x3F);
  EXPECT_EQ(s.colour(ColourSetting::menu_bar), 0x6F);
  EXPECT_EQ(s.colour(ColourSetting::info_text), 0x6F);
  EXPECT_EQ(s.colour(ColourSetting::edit_text), 0x70);
  EXPECT_EQ(s.colour(ColourSetting::edit_bar), 0x6F);
  EXPECT_EQ(s.colour(ColourSetting::browse_frame), 0x70);
  EXPECT_EQ(s.colour(ColourSetting::browse_text), 0x78);
  EXPECT_EQ(s.colour(ColourSetting::browse_head), 0x74);
  EXPECT_EQ(s.colour(ColourSetting::browse_bar), 0x6F);
  EXPECT_EQ(s.colour(ColourSetting::computed), 0x2F);
  EXPECT_EQ(s.text(TextSetting::border_chars), "      ");
  EXPECT_EQ(s.number(NumberSetting::show_hints), 1);
  EXPECT_EQ(s.number(NumberSetting::zoom_mode), 0);
  EXPECT_EQ(s.text(TextSetting::report_generator), "./mivo_rg");
  EXPECT_EQ(s.text(TextSetting::rg_print_command), "/usr/bin/lp");
  EXPECT_EQ(s.text(TextSetting::rg_view_command), "/usr/bin/more");
  EXPECT_EQ(s.number(NumberSetting::rg_add_cr), 1);
  EXPECT_EQ(s.number(NumberSetting::rg_default_flags), 24);
}

TEST(Settings, TableHoldsThirtyNineDistinctKeys) {
  std::set<std::string_view> keys;
  // The set folds equal keys into one, so its size counts distinct keys, not table entries.
  for (const SettingSpec& spec : Settings::table()) keys.insert(spec.key);
  EXPECT_EQ(keys.size(), 39u);
  EXPECT_EQ(keys.count("color-computed"), 1u);
}

TEST(Settings, AssignConvertsByTypeAndDefaultsComeBack) {
  Settings s;
  EXPECT_TRUE(s.assign("color-alert", "yellow/red"));
  // The lower-case f is not read as a hexadecimal digit, so the value stored is 1 and not 31.
  EXPECT_TRUE(s.assign("rg-default-flags", "0x1f"));
  EXPECT_TRUE(s.assign("rg-view-command", "/usr/bin/less"));
  EXPECT_FALSE(s.assign("no-such-key", "1"));
  EXPECT_FALSE(s.assign("Zoom-mode", "1"));
  EXPECT_EQ(s.colour(ColourSetting::alert), 0x46);
  EXPECT_EQ(s.number(NumberSetting::rg_default_flags), 1);
  EXPECT_EQ(s.text(TextSetting::rg_view_command), "/usr/bin/less");
  s.apply_defaults();
  EXPECT_EQ(s.colour(ColourSetting::alert), 0x4E);
  EXPECT_EQ(s.text(TextSetting::rg_view_command), "/usr/bin/more");
}

TEST(Settings, TextValuesKeepWhatTheirBufferHolds) {
  Settings s;
  // Text that is too long is cut, not refused, and the limit depends on the setting: 40 characters
  // become 31 here, and 300 become 257 below.
  s.assign("border-chars", std::string(40, '*'));
  EXPECT_EQ(s.text(TextSetting::border_chars), std::string(31, '*'));
  s.assign("rg-print-command", std::string(300, 'p'));
  EXPECT_EQ(s.text(TextSetting::rg_print_command).size(), 257u);
}

// Whether a setting can be asked for with a value of this type.
template <typename Name>
concept NamesANumber = requires(const Settings& s, Name name) { s.number(name); };
// A concept asks whether the call would compile without making it, so the test below can state as
// a static_assert what must not compile.
template <typename Name>
concept NamesAText = requires(const Settings& s, Name name) { s.text(name); };

// Throws for a key the table lacks, since a reference has no way to say that nothing was found.
const SettingSpec& entry(std::string_view key) {
  for (const SettingSpec& spec : Settings::table()) {
    if (spec.key == key) return spec;
  }
  throw std::invalid_argument("no entry " + std::string(key));
}

TEST(Settings, AskingForAKeyTheProgramLacksIsAProgrammingError) {
  // The program names its settings by enumerator, so a misspelt key or one
  // of the wrong type does not compile.
  static_assert(!NamesANumber<std::string_view> && !NamesAText<const char*>);
  static_assert(!NamesANumber<ColourSetting> && !NamesAText<NumberSetting>);
  static_assert(NamesANumber<NumberSetting> && NamesAText<TextSetting>);
  // Code that walks the table asks each entry in its own form.
  Settings s;
  // A colour entry is read through number_of as well; only the text entry needs text_of here.
  EXPECT_EQ(s.number_of(entry("color-background")), 0x1F);
  EXPECT_EQ(s.text_of(entry("border-chars")), "      ");
  EXPECT_THROW(s.text_of(entry("show-hints")), std::logic_error);
  EXPECT_THROW(s.number_of(entry("border-chars")), std::logic_error);
}

}  // namespace
}  // namespace mivo
