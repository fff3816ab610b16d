// Key codes as the terminal delivers them, and the one table of their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

// A key code is a character, a byte typed where the locale is not UTF-8, or
// a key that has no character. A character is its Unicode code point (ASCII
// in every locale; any other character only in a UTF-8 locale); the other
// two lie above U+10FFFF, so that no character can ever be taken for them.
constexpr int SPECIAL_KEYS = 0x110000;
// A key without a character: SPECIAL_KEYS plus its PC scan code.
constexpr int special_key(int scan_code) { return SPECIAL_KEYS + scan_code; }
// A byte from 128 to 255 typed in a locale that is not UTF-8, to be stored
// as it comes: RAW_BYTE_KEYS plus the byte.
constexpr int RAW_BYTE_KEYS = SPECIAL_KEYS + 0x100;
constexpr int raw_byte_key(unsigned char byte) { return RAW_BYTE_KEYS + byte; }

constexpr bool is_character(int key) { return key >= 0 && key < SPECIAL_KEYS; }
constexpr bool is_raw_byte(int key) { return key >= RAW_BYTE_KEYS + 0x80 && key < RAW_BYTE_KEYS + 0x100; }

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int CTRL_A = 1;
constexpr int CTRL_B = 2;
constexpr int CTRL_D = 4;
constexpr int CTRL_E = 5;
constexpr int CTRL_F = 6;
constexpr int CTRL_L = 12;
constexpr int CTRL_N = 14;
constexpr int CTRL_P = 16;
constexpr int CTRL_R = 18;
constexpr int CTRL_T = 20;
constexpr int CTRL_U = 21;
constexpr int CTRL_V = 22;
constexpr int KEY_HOME = special_key(0x47);
constexpr int KEY_UP = special_key(0x48);
constexpr int KEY_PGUP = special_key(0x49);
constexpr int KEY_LEFT = special_key(0x4B);
constexpr int KEY_RIGHT = special_key(0x4D);
constexpr int KEY_END = special_key(0x4F);
constexpr int KEY_DOWN = special_key(0x50);
constexpr int KEY_PGDN = special_key(0x51);
constexpr int KEY_DEL = special_key(0x53);
constexpr int KEY_F1 = special_key(0x3B);

// A code no key of the program acts on; the terminal gives it for keys it
// cannot translate (function keys, mouse events, C1 control characters).
constexpr int KEY_UNKNOWN = special_key(0);

// The name of a key code: "<Esc>", "<Down>", "<C-a>", "a", "<0xE9>" for a
// character beyond ASCII, "<raw-0xE9>" for a raw byte.
std::string key_name(int code);

// Key codes from a script of names and plain ASCII characters, for example
// "<Down><Enter>abc". A "<" that does not start a known name is the character
// itself. Throws std::invalid_argument on a malformed "<...>" name and on a
// byte outside ASCII, which a script gives by name.
std::vector<int> parse_keys(std::string_view script);

}  // namespace mivo
