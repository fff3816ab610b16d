// Key codes as the terminal delivers them, and the one table of their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

// A key code is the character code (1 to 255), or 256 plus the PC scan code
// for keys that have no character.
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
constexpr int CTRL_T = 20;
constexpr int CTRL_U = 21;
constexpr int CTRL_V = 22;
constexpr int KEY_HOME = 256 + 0x47;
constexpr int KEY_UP = 256 + 0x48;
constexpr int KEY_PGUP = 256 + 0x49;
constexpr int KEY_LEFT = 256 + 0x4B;
constexpr int KEY_RIGHT = 256 + 0x4D;
constexpr int KEY_END = 256 + 0x4F;
constexpr int KEY_DOWN = 256 + 0x50;
constexpr int KEY_PGDN = 256 + 0x51;
constexpr int KEY_DEL = 256 + 0x53;

// A code no key of the program acts on; the terminal gives it for keys it
// cannot translate (function keys, mouse events).
constexpr int KEY_UNKNOWN = 256;

// The name of a key code: "<Esc>", "<Down>", "<C-a>", "a", "<0x99>".
std::string key_name(int code);

// Key codes from a script of names and plain characters, for example
// "<Down><Enter>abc". A "<" that does not start a known name is the character
// itself. Throws std::invalid_argument on a malformed "<...>" name.
std::vector<int> parse_keys(std::string_view script);

}  // namespace mivo
