// The 38 settings, searched in table order.
#include "config/settings.h"

#include <stdexcept>

#include "config/colour.h"
#include "config/number.h"

namespace mivo {
namespace {

constexpr std::size_t PROGRAM_PATH_CAPACITY = 257;

using T = SettingType;
constexpr std::array<SettingSpec, SETTING_COUNT> TABLE{{
    {"color-background", T::colour, 0x1F, "", 0},
    {"color-alert", T::colour, 0x4E, "", 0},
    {"color-menuframe", T::colour, 0x30, "", 0},
    {"color-menutext", T::colour, 0x3F, "", 0},
    {"color-menubar", T::colour, 0x6F, "", 0},
    {"color-menuhigh", T::colour, 0x3B, "", 0},
    {"color-infoframe", T::colour, 0x60, "", 0},
    {"color-infotext", T::colour, 0x6F, "", 0},
    {"color-promptframe", T::colour, 0x30, "", 0},
    {"color-prompttext", T::colour, 0x3F, "", 0},
    {"color-promptbar", T::colour, 0x6F, "", 0},
    {"color-editframe", T::colour, 0x70, "", 0},
    {"color-editprompt", T::colour, 0x74, "", 0},
    {"color-edittext", T::colour, 0x70, "", 0},
    {"color-editbar", T::colour, 0x6F, "", 0},
    {"color-browseframe", T::colour, 0x70, "", 0},
    {"color-browsetext", T::colour, 0x78, "", 0},
    {"color-browsehead", T::colour, 0x74, "", 0},
    {"color-browsebar", T::colour, 0x6F, "", 0},
    {"color-browsetag", T::colour, 0x7B, "", 0},
    {"color-logo", T::colour, 0x30, "", 0},
    {"color-titlehi", T::colour, 0x1B, "", 0},
    {"color-titlelo", T::colour, 0x13, "", 0},
    {"color-helpframe", T::colour, 0x30, "", 0},
    {"color-helptext", T::colour, 0x31, "", 0},
    {"color-helpkey", T::colour, 0x34, "", 0},
    {"color-tagind", T::colour, 0x6B, "", 0},
    {"color-marker", T::colour, 0x7F, "", 0},
    {"color-limitind", T::colour, 0x7B, "", 0},
    {"border-chars", T::text, 0, "      ", 31},
    {"show-hints", T::number, 1, "", 0},
    {"show-warnings", T::number, 1, "", 0},
    {"zoom-mode", T::number, 0, "", 0},
    {"report-generator", T::text, 0, "./mivo_rg", PROGRAM_PATH_CAPACITY},
    {"rg-print-command", T::text, 0, "/usr/bin/lp", PROGRAM_PATH_CAPACITY},
    {"rg-view-command", T::text, 0, "/usr/bin/more", PROGRAM_PATH_CAPACITY},
    {"rg-add-cr", T::number, 1, "", 0},
    {"rg-default-flags", T::number, 0x18, "", 0},
}};

}  // namespace

const std::array<SettingSpec, SETTING_COUNT>& Settings::table() { return TABLE; }

void Settings::apply_defaults() {
  for (std::size_t i = 0; i < TABLE.size(); ++i) {
    numbers_[i] = TABLE[i].number_default;
    texts_[i] = std::string(TABLE[i].text_default);
  }
}

bool Settings::assign(std::string_view key, std::string_view value) {
  for (std::size_t i = 0; i < TABLE.size(); ++i) {
    if (TABLE[i].key != key) continue;
    switch (TABLE[i].type) {
      case SettingType::colour:
        numbers_[i] = parse_colour(value);
        break;
      case SettingType::number:
        numbers_[i] = parse_number(value);
        break;
      case SettingType::text:
        // A value longer than its buffer keeps what fits.
        texts_[i] = std::string(value.substr(0, TABLE[i].capacity));
        break;
    }
    return true;
  }
  return false;
}

std::size_t Settings::index_of(std::string_view key, SettingType type) const {
  for (std::size_t i = 0; i < TABLE.size(); ++i) {
    if (TABLE[i].key == key) {
      bool numeric = type != SettingType::text;
      if (numeric != (TABLE[i].type != SettingType::text)) break;
      return i;
    }
  }
  throw std::logic_error("no such setting of that type: " + std::string(key));
}

std::int16_t Settings::number(std::string_view key) const {
  return numbers_[index_of(key, SettingType::number)];
}

const std::string& Settings::text(std::string_view key) const {
  return texts_[index_of(key, SettingType::text)];
}

}  // namespace mivo
