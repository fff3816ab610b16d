// Tests for the key-name table.
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Checks that key names and key codes translate both ways. parse_keys turns a script of plain
// characters and bracketed names into a vector of codes, and key_name writes one code as text that
// parse_keys must read back to the same code. One int carries every kind of key: characters up to
// 0x10FFFF, raw bytes made by raw_byte_key, and special keys counted from SPECIAL_KEYS. The tests
// also pin which scripts throw.
TEST(KeyNames, ScriptsParseToCodes) {
  EXPECT_EQ(parse_keys("<Down><Enter>ab"), (std::vector<int>{KEY_DOWN, KEY_ENTER, 'a', 'b'}));
  EXPECT_EQ(parse_keys("<C-a><C-V><Esc>"), (std::vector<int>{CTRL_A, CTRL_V, KEY_ESC}));
  // A number in brackets may be hexadecimal or decimal: 0x99 is 9 * 16 + 9 = 153, so both give one
  // code.
  EXPECT_EQ(parse_keys("<0x99><153>"), (std::vector<int>{153, 153}));
  EXPECT_EQ(parse_keys("a<b"), (std::vector<int>{'a', '<', 'b'}));
  EXPECT_EQ(parse_keys("<lt>x"), (std::vector<int>{'<', 'x'}));
  EXPECT_EQ(parse_keys("<F1><C-r>?"), (std::vector<int>{KEY_F1, CTRL_R, '?'}));
  EXPECT_THROW(parse_keys("<Nope>"), std::invalid_argument);
}

TEST(KeyNames, NamesParseBackToTheirCodes) {
  const int codes[] = {KEY_BACKSPACE, KEY_TAB, KEY_ENTER, KEY_ESC, CTRL_A,   CTRL_L,    KEY_HOME, KEY_UP,
                       KEY_PGUP,      KEY_LEFT, KEY_RIGHT, KEY_END, KEY_DOWN, KEY_PGDN, KEY_DEL,  KEY_F1, ' ',
                       '<',           'x',     153,       255,       0x65E5,  0x10FFFF, KEY_UNKNOWN,
                       raw_byte_key(0x80), raw_byte_key(0xFF)};
  for (int code : codes) {
    // Comparing with a one-element vector also fails if a name is read as several plain
    // characters.
    EXPECT_EQ(parse_keys(key_name(code)), std::vector<int>{code}) << key_name(code);
  }
}

TEST(KeyNames, KeysWithoutACharacterFollowThePcScanCodesAboveEveryCharacter) {
  struct Case {
    int key;
    int scan_code;
  };
  const Case cases[] = {{KEY_HOME, 0x47}, {KEY_UP, 0x48},   {KEY_PGUP, 0x49}, {KEY_LEFT, 0x4B},   {KEY_RIGHT, 0x4D},
                        {KEY_END, 0x4F},  {KEY_DOWN, 0x50}, {KEY_PGDN, 0x51}, {KEY_DEL, 0x53},    {KEY_F1, 0x3B},
                        {KEY_UNKNOWN, 0}};
  for (const Case& c : cases) {
    // An offset of 0 makes KEY_UNKNOWN equal to SPECIAL_KEYS itself.
    EXPECT_EQ(c.key - SPECIAL_KEYS, c.scan_code) << key_name(c.key);
    EXPECT_FALSE(is_character(c.key)) << key_name(c.key);
    EXPECT_FALSE(is_raw_byte(c.key)) << key_name(c.key);
  }
  // Every character up to U+10FFFF is a character, and none is a raw byte.
  for (int c : {0, int{'a'}, 0xE9, 0x1C2, 0x65E5, 0x10FFFF}) {
    EXPECT_TRUE(is_character(c)) << c;
    EXPECT_FALSE(is_raw_byte(c)) << c;
  }
  EXPECT_TRUE(is_raw_byte(raw_byte_key(0xE9)));
  EXPECT_FALSE(is_character(raw_byte_key(0xE9)));
}

TEST(KeyNames, CharactersBeyondAsciiAndRawBytesHaveNamesAndPlainBytesDoNot) {
  EXPECT_EQ(parse_keys("<0xE9><0x65E5><raw-0xE9>"), (std::vector<int>{0xE9, 0x65E5, raw_byte_key(0xE9)}));
  EXPECT_EQ(key_name(0x65E5), "<0x65E5>");
  EXPECT_EQ(key_name(raw_byte_key(0xFF)), "<raw-0xFF>");
  EXPECT_EQ(key_name(KEY_UNKNOWN), "<Unknown>");
  EXPECT_THROW(parse_keys("<raw-0x41>"), std::invalid_argument);  // ASCII is never raw
  // These two bytes are U+00E9 in UTF-8; a script has to write it as <0xE9>.
  EXPECT_THROW(parse_keys("\xC3\xA9"), std::invalid_argument);
}

}  // namespace
}  // namespace mivo
