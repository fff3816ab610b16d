// Tests for the key-name table.
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(KeyNames, ScriptsParseToCodes) {
  EXPECT_EQ(parse_keys("<Down><Enter>ab"), (std::vector<int>{KEY_DOWN, KEY_ENTER, 'a', 'b'}));
  EXPECT_EQ(parse_keys("<C-a><C-V><Esc>"), (std::vector<int>{CTRL_A, CTRL_V, KEY_ESC}));
  EXPECT_EQ(parse_keys("<0x99><153>"), (std::vector<int>{153, 153}));
  EXPECT_EQ(parse_keys("a<b"), (std::vector<int>{'a', '<', 'b'}));
  EXPECT_EQ(parse_keys("<lt>x"), (std::vector<int>{'<', 'x'}));
  EXPECT_THROW(parse_keys("<Nope>"), std::invalid_argument);
}

TEST(KeyNames, NamesParseBackToTheirCodes) {
  const int codes[] = {KEY_BACKSPACE, KEY_TAB, KEY_ENTER, KEY_ESC, CTRL_A,   CTRL_L,    KEY_HOME, KEY_UP,
                       KEY_PGUP,      KEY_LEFT, KEY_RIGHT, KEY_END, KEY_DOWN, KEY_PGDN, KEY_DEL,  ' ',
                       '<',           'x',     153,       255};
  for (int code : codes) {
    EXPECT_EQ(parse_keys(key_name(code)), std::vector<int>{code}) << key_name(code);
  }
}

TEST(KeyNames, ScanCodesFollowThePcLayout) {
  EXPECT_EQ(KEY_HOME, 327);
  EXPECT_EQ(KEY_UP, 328);
  EXPECT_EQ(KEY_PGUP, 329);
  EXPECT_EQ(KEY_LEFT, 331);
  EXPECT_EQ(KEY_RIGHT, 333);
  EXPECT_EQ(KEY_END, 335);
  EXPECT_EQ(KEY_DOWN, 336);
  EXPECT_EQ(KEY_PGDN, 337);
  EXPECT_EQ(KEY_DEL, 339);
}

}  // namespace
}  // namespace mivo
