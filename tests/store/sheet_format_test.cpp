// Tests for reading the settings and field lines of the sheets file.
#include "store/sheet_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(SheetFormatTest, SettingsLines) {
  struct Case {
    std::string line;
    std::optional<SheetSettings> expected;
  };
  // Five numbers are needed, and what follows the fifth is ignored, a CR included. Numbers wrap to
  // 16 bits instead of being refused: 70000 - 65536 is 4464. A "%" counts as a minus sign.
  const std::vector<Case> cases = {
      {"4 72 0 60 0", SheetSettings{4, 72, 0, 60, 0}},
      {"2 80 1 66 1\r", SheetSettings{2, 80, 1, 66, 1}},
      {" \t7 8 9 10 11 and more", SheetSettings{7, 8, 9, 10, 11}},
      {"-3 +5 %2 70000 -70000", SheetSettings{-3, 5, -2, 4464, -4464}},  // 16-bit wrap-around
      {"4  72 0 60 0", SheetSettings{4, 72, 0, 60, 0}},  // the number skips the second blank
      {"4\t72 0 60 0", std::nullopt},                    // a pattern blank matches a blank only
      {"4 72 0 60", std::nullopt},
      {"4 72 x 60 0", std::nullopt},
      {"4 72 - 60 0", std::nullopt},  // a sign without digits
      {"4,72,0,60,0", std::nullopt},
      {"", std::nullopt},
      {"\x01name", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_settings_line(c.line), c.expected) << '"' << c.line << '"';
  }
}

TEST(SheetFormatTest, FieldLines) {
  struct Case {
    std::string line;
    bool parses;
    std::vector<int> numbers;  // column, line, kind, length, flags
    std::string text;
  };
  const std::vector<Case> cases = {
      {"3 7 0 5 24 [hello]", true, {3, 7, 0, 5, 24}, "hello"},
      {"3 7 1 10 8 [city]\r", true, {3, 7, 1, 10, 8}, "city"},
      {"0 0 0 0 0 []", true, {0, 0, 0, 0, 0}, ""},
      {"1 2 0 7 24 [[x] [y]]", true, {1, 2, 0, 7, 24}, "[x] [y]"},  // up to the last "]"
      {"1 2 0 3 24 []]]", true, {1, 2, 0, 3, 24}, "]]"},
      {"1 2 0 2 24 [ab]trailing", true, {1, 2, 0, 2, 24}, "ab"},
      {"-1 65 %2 +4 99999 [x]", true, {-1, 65, -2, 4, -31073}, "x"},
      {"3 7 0 5 24  [hello]", false, {}, ""},  // two blanks before "["
      {"3 7 0 5 24 hello]", false, {}, ""},
      {"3 7 0 5 24 [hello", false, {}, ""},
      {"3 7 0 5 24 [", false, {}, ""},
      {"3 7 0 5 24", false, {}, ""},
      {"3 7 0 5 [x]", false, {}, ""},
      {"3 7 0 5 24\t[x]", false, {}, ""},
  };
  for (const Case& c : cases) {
    std::optional<StoredField> f = parse_field_line(c.line);
    // This has to be an ASSERT: if a line that should parse is refused, or the reverse, the test
    // stops before the field is read.
    ASSERT_EQ(f.has_value(), c.parses) << '"' << c.line << '"';
    // Lines that are rightly refused end here, so the empty numbers and text in their cases are
    // never compared.
    if (!f) continue;
    EXPECT_EQ((std::vector<int>{f->column, f->line, f->kind, f->length, f->flags}), c.numbers) << c.line;
    EXPECT_EQ(f->text, c.text) << c.line;
  }
}

TEST(SheetFormatTest, MarkerNamesLoseOneCrBeforeTheLineEnd) {
  // The marker byte must be the very first one, and a marker with no name after it still counts.
  EXPECT_TRUE(is_marker_line("\x01"));
  EXPECT_FALSE(is_marker_line(""));
  EXPECT_FALSE(is_marker_line(" \x01name"));
  EXPECT_EQ(marker_name("\x01Sales"), "Sales");
  EXPECT_EQ(marker_name("\x01Sales\r"), "Sales");
  // Only a single CR belongs to the line end, so a second one stays as part of the name.
  EXPECT_EQ(marker_name("\x01Sales\r\r"), "Sales\r");
  EXPECT_EQ(marker_name("\x01"), "");
  EXPECT_EQ(marker_name("\x01\r"), "");
}

}  // namespace
}  // namespace mivo
