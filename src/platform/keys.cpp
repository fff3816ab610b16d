// The key-name table, used to script keys in tests and to print them.
#include "platform/keys.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace mivo {
namespace {

// Translates key codes to printable names, and scripts of such names back to codes. Both
// directions search one table first and then fall back on rules for Ctrl letters, raw bytes and
// plain numbers. parse_keys cuts a script into names and single characters and passes each name to
// code_of_name, whose -1 for an unknown name it turns into an exception.
struct KeyName {
  std::string_view name;
  int code;
};

// Named keys; Ctrl letters are handled by rule ("<C-a>" is 1).
constexpr std::array<KeyName, 17> KEY_NAMES{{
    {"BS", KEY_BACKSPACE},
    {"Tab", KEY_TAB},
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESC},
    {"Space", ' '},
    {"lt", '<'},
    {"Home", KEY_HOME},
    {"Up", KEY_UP},
    {"PgUp", KEY_PGUP},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"End", KEY_END},
    {"Down", KEY_DOWN},
    {"PgDn", KEY_PGDN},
    {"Del", KEY_DEL},
    {"F1", KEY_F1},
    {"Unknown", KEY_UNKNOWN},
}};

constexpr std::string_view RAW_PREFIX = "raw-";
// The code of raw byte 0xFF, 0x1101FF, and the highest number a name may give.
constexpr int LAST_CODE = RAW_BYTE_KEYS + 0xFF;

int parse_number_name(std::string_view digits) {
  // "<0x99>" or "<153>": any code by number.
  int base = 10;
  // A bare "0x" is too short for the prefix, so it is read as decimal and refused at the "x".
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return -1;
  int value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    value = value * base + d;
    // Checked after each digit, so value cannot overflow an int however long the name is.
    if (value > LAST_CODE) return -1;
  }
  return value;
}

int code_of_name(std::string_view name) {
  for (const KeyName& k : KEY_NAMES) {
    if (k.name == name) return k.code;
  }
  // Either case gives the same code: "C-m" and "c-M" are both 13, which is also KEY_ENTER.
  if (name.size() == 3 && (name[0] == 'C' || name[0] == 'c') && name[1] == '-') {
    char c = name[2];
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  }
  if (name.substr(0, RAW_PREFIX.size()) == RAW_PREFIX) {
    // "<raw-0xE9>": a byte typed where the locale is not UTF-8.
    int byte = parse_number_name(name.substr(RAW_PREFIX.size()));
    // "raw-0xE9" gives 0x1101E9. Bytes below 0x80 are refused, being ordinary characters in every
    // locale.
    return byte >= 0x80 && byte <= 0xFF ? raw_byte_key(static_cast<unsigned char>(byte)) : -1;
  }
  return parse_number_name(name);
}

}  // namespace

std::string key_name(int code) {
  for (const KeyName& k : KEY_NAMES) {
    if (k.code == code && k.name != "Space" && k.name != "lt") {
      return "<" + std::string(k.name) + ">";
    }
  }
  // The table has already answered for 8, 9 and 13, so 9 prints as "<Tab>" and not "<C-i>".
  if (code >= 1 && code <= 26) return std::string("<C-") + static_cast<char>('a' + code - 1) + ">";
  // Must come before the printable range, since a bare "<" could be read back as the start of a
  // name.
  if (code == '<') return "<lt>";
  if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
  if (code == ' ') return "<Space>";
  char buffer[24];
  if (is_raw_byte(code)) {
    std::snprintf(buffer, sizeof buffer, "<raw-0x%X>", static_cast<unsigned>(code - RAW_BYTE_KEYS));
  } else {
    std::snprintf(buffer, sizeof buffer, "<0x%X>", static_cast<unsigned>(code));
  }
  return buffer;
}

std::vector<int> parse_keys(std::string_view script) {
  std::vector<int> codes;
  size_t i = 0;
  while (i < script.size()) {
    unsigned char c = static_cast<unsigned char>(script[i]);
    if (c == '<') {
      size_t end = script.find('>', i + 1);
      if (end != std::string_view::npos && end > i + 1) {
        std::string_view name = script.substr(i + 1, end - i - 1);
        // A "<" or a space inside makes the first "<" a plain character: "<<Esc>" gives 60, then
        // 27.
        if (name.find('<') == std::string_view::npos && name.find(' ') == std::string_view::npos) {
          int code = code_of_name(name);
          if (code < 0) throw std::invalid_argument("unknown key name <" + std::string(name) + ">");
          codes.push_back(code);
          i = end + 1;
          continue;
        }
      }
    }
    if (c >= 0x80) throw std::invalid_argument("a byte outside ASCII in a key script; give the key by name");
    codes.push_back(c);
    ++i;
  }
  return codes;
}

}  // namespace mivo
